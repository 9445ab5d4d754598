#pragma once
#include <QtGlobal>

// The hand-over between the form of ConfTv04U and its links (the serial link over USB and the
// UDP link). The form builds and checks; the links move image bytes.
//
// Form -> link (UvTransfer, set with UvForm::setTransfer; without one ItemWr and ItemRead stay
// disabled, the write button hidden, and saving, loading and the factory settings work
// offline):
//   startWrite(list)     the last step of the write handler when every check has passed and
//                        the run is not a save: list holds the 3950 records in address order
//                        (list.list(), CRC low byte first) and, in list.writeImage(), the same
//                        data bytes by device address, which the UDP write cuts its blocks
//                        from. The list stays the form's object and keeps its records until
//                        the next build, load or exit.
//   prepareItemWr()      the menu command "Записать" runs it before the write handler
//                        (RetryCount := 7).
//   setConfLocalPort(p)  ConfGPRSCheck and ConfEtherCheck were clicked: ConfPortEdit read as
//                        a number (fallback 9990, low 16 bits). The UDP link rebinds its
//                        socket there; a port it is bound to already changes nothing.
//   closeOnExit()        the confirmed exit: close the ports, ignoring any error.
//
// Link -> form (UvForm, an ImageShell):
//   image()              the device image a read fills, by device address 1..3950
//   readCompleted()      a completed read puts the image on the form: ChannelsToForm, then
//                        PanelToForm, then the MesSheet tab follows VoiceBox
//   writeList()          the list being sent
//   disableUi(), enableUi(), waitTicks(n), closing(), setStatusText(), gauge(), wrBtn(),
//   whoLbl(), itemWr(), itemRead() and the link menu: see imageshell.h
//   the controls a link reads or shows (EditAccount, ConfPortEdit, PageConfig, MesSheet,
//   VoiceBox) are public members of UvForm under those names
class UvWriteList;

class UvTransfer {
public:
    virtual ~UvTransfer() = default;
    virtual void startWrite(const UvWriteList& list) = 0;
    virtual void prepareItemWr() = 0;
    virtual void setConfLocalPort(quint16 port) = 0;
    virtual void closeOnExit() = 0;
};
