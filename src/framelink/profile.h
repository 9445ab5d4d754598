#pragma once
#include "cfgfile.h"
#include "comport.h"
#include "prompter.h"
#include <QString>

// What one configurator of the serial frame link sets for the shared window, link and files.
// The defaults are those of the four-zone panel configurator; the others change what differs.
struct ConfProfile {
    // Program start.
    QString mutexName;
    QString title;
    QString caption;

    // Configuration files.
    FileSignature signature;
    QString openFilter;
    QString saveFilter;
    QString defaultExt = QStringLiteral("*.vsg");
    QString savePreset; // the save dialog's preset name (programs may compute it instead)
    QString badSignatureText = QStringLiteral("Нарушен формат файла конфигурации!");
    QString badSignatureCaption = QStringLiteral("Загрузка конфигурации");

    // Link.
    ComPort::Settings port;
    int watchdogTicks = 2;  // every arming of the watchdog but the first
    int firstPollTicks = 2; // the arming after the first poll
    bool buttonSendsFirstFrame = true;
    // ItemWr is enabled by the first answer and never disabled again (else it follows WrBtn
    // on the watchdog and is disabled at the end of a write).
    bool itemWrLatches = false;
    bool itemWrEnabledAtStart = true;
    // Time without any reply after which a running write is given up (milliseconds).
    int writeTimeoutMs = 2000;

    // Offline mode.
    QString offlineStatus = QStringLiteral("Автономный");
    bool offlineTopMost = true;

    // Message flags (see MsgFlags).
    quint32 offlineQuestionFlags = 0x40034;
    quint32 wrongTypeFlags = 0x40010;
    quint32 writeFailFlags = 0x40000;
    quint32 errorFlags = 0x40010; // second start, wrong file, port check, file errors
    quint32 exitFlags = 0x40124;

    // Shell.
    bool setDefaultsInCreate = true; // FormCreate ends with the factory settings
    bool checkPortAtShow = false;    // FormShow opens the port once more and ends on failure
    bool closePortWhenOffline = true;
};
