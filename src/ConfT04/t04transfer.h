#pragma once
// The hand-over between the form of ConfT04 and its links (the serial link over USB and the
// UDP link). The form builds and checks; the links move image bytes.
//
// Form -> link (T04Transfer, set with T04Form::setTransfer; without one nothing is sent):
//   startWrite(list)  the last step of the write handler, when the run was not a save: the
//                     list holds the 1795 finished records in send order, the form has set
//                     the gauge to 0. The link sets TotalBytes = 6 x list.count(), RecIndex 0
//                     and SentBytes 0, then starts the serial write when the serial link is
//                     up (Connected and LinkMode 1), else the UDP write when the UDP link is
//                     ready (UdpState 1) and LinkMode is 3 or 4, else sends nothing and leaves
//                     the list built. The list stays the form's object; the link may empty it
//                     when its last record is sent.
//   prepareItemWr()   the menu command "Записать" runs it before the write handler
//                     (ReadRetries := 7).
//   closeOnExit()     the confirmed exit: close the ports, ignoring any error.
//
// Link -> form (T04Form, an ImageShell):
//   image()           the device image that a read fills (T04Map gives every address)
//   imageToForm()     a completed read puts the image on the form: ChannelsToForm, then
//                     PanelToForm
//   writeList()       the list being sent
//   disableUi(), enableUi(), waitTicks(n), closing(), setStatusText(), gauge(), wrBtn(),
//   whoLbl(), itemRead() and the link menu: see imageshell.h
//   confPortEdit()    the port field of both UDP links (text "9999" at start)
class WriteList;

class T04Transfer {
public:
    virtual ~T04Transfer() = default;
    virtual void startWrite(WriteList& list) = 0;
    virtual void prepareItemWr() = 0;
    virtual void closeOnExit() = 0;
};
