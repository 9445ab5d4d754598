#pragma once
#include <QCommandLineParser>
#include <QCoreApplication>
#include <functional>

// The universal panel on devsim's command line: "--panel uni" plays it on a pseudo-terminal,
// with "--udp P" on 127.0.0.2:P (or "--address") beside the configurator instead.
void addUniPanelOptions(QCommandLineParser& p);
bool uniPanelChosen(const QCommandLineParser& p);
// Runs the panel until the program ends. writeDump puts a memory dump where the user asked;
// installDumpSignals wires the signals to a dump function.
int runUniPanel(QCoreApplication& app, const QCommandLineParser& p,
                const std::function<void(const QByteArray&)>& writeDump,
                const std::function<void(std::function<void()>)>& installDumpSignals);
