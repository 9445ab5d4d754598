/*
 * Binds the main window to the serial and UDP links in both directions. Menu actions and the
 * form's transfer pointer lead into T04Links, which resets the shared counters and then offers the
 * job to the serial link before the UDP one. The links act on the window only through FormLinkUi,
 * which forwards to the form's widgets, image and write list. T04FormLinks owns the ports, the
 * adapter and the links, but not the form, which must outlive it.
 */
#include "t04links.h"
#include "serialcomport.h"
#include "t04form.h"
#include "udpport.h"
#include <QAction>
#include <QLineEdit>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QTabWidget>

// Both links keep working on the one m_state, and the UDP link is also handed the serial one, so
// the members must stay declared in the order m_state, m_usb, m_udp.
T04Links::T04Links(ComPort& port, UdpPort& socket, T04LinkUi& ui, QObject* parent)
    : QObject(parent), m_ui(ui), m_usb(port, ui, m_state), m_udp(socket, m_usb, ui, m_state) {}

void T04Links::usb2Click() {
    // The serial link takes over: a UDP link left ready would go on with its keep-alive, and
    // its device's answers (an armed panel's above all, which enables the commands) would act
    // under the serial link.
    m_udp.close();
    m_state.udpState = UdpLink::Connecting;
    m_usb.usb2Click();
}

void T04Links::startWrite(WriteList& list) {
    // Progress counts six bytes for each list entry: 3 entries give 18, and an empty list gives 0,
    // for which gaugePercent returns 0.
    m_state.totalBytes = 6 * list.count();
    m_ui.setGaugeValue(0);
    m_state.recIndex = 0;
    m_state.sentBytes = 0;
    if (m_usb.startWrite(list))
        return;
    m_udp.startWrite();
}

void T04Links::itemReadClick() {
    m_ui.disableUi();
    m_state.readRetries = 7;
    m_ui.showFirstPage();
    m_ui.clearImage();
    m_state.sentBytes = 0;
    // The UDP link is tried only when the serial start returns false, so one click never starts
    // both.
    if (m_usb.startRead() || m_udp.startRead())
        return;
    // No link to read from: the commands come back at once rather than waiting for a
    // device that may never answer.
    m_ui.enableUi();
    m_ui.setStatusText(QStringLiteral("Нет связи"));
}

// Closes both links whatever linkMode says, so no check of the link in use is needed before the
// call.
void T04Links::closeOnExit() {
    m_usb.closePort();
    m_udp.close();
}

namespace {
// The window as the links see it.
class FormLinkUi : public T04LinkUi {
public:
    explicit FormLinkUi(T04Form& f) : m_f(f) {}

    BoxQueue& prompter() override { return m_f.prompter(); }
    void disableUi() override { m_f.disableUi(); }
    void enableUi() override { m_f.enableUi(); }
    bool waitTicks(int n) override { return m_f.waitTicks(n); }
    bool closing() const override { return m_f.closing(); }
    void setStatusText(const QString& text) override { m_f.setStatusText(text); }
    QString statusText() const override { return m_f.statusText(); }
    void setGaugeVisible(bool visible) override { m_f.gauge()->setVisible(visible); }
    // Tells whether the gauge would show if the form did, so the answer doesn't turn false merely
    // because the window is hidden.
    bool gaugeVisible() const override { return m_f.gauge()->isVisibleTo(&m_f); }
    void setGaugeValue(int percent) override { m_f.gauge()->setValue(percent); }
    void setWrBtnVisible(bool visible) override { m_f.wrBtn()->setVisible(visible); }
    void setItemWrEnabled(bool enabled) override { m_f.itemWr()->setEnabled(enabled); }
    void setItemReadEnabled(bool enabled) override { m_f.itemRead()->setEnabled(enabled); }
    void enableOfflineItems() override {
        m_f.itemLink()->setEnabled(true);
        m_f.itemLink()->menuAction()->setEnabled(true);
        for (QAction* a : {m_f.itemLoad(), m_f.itemSave(), m_f.itemDefault()})
            a->setEnabled(true);
    }
    void setWhoLit(bool lit) override { m_f.whoLbl()->setLit(lit); }
    void showFirstPage() override { m_f.pageConfig()->setCurrentIndex(0); }
    QString confPortText() const override { return m_f.confPortEdit()->text(); }
    void closeMainForm() override { m_f.close(); }
    void makeTopMost() override {
        // After a confirmed exit the window stays closed: setting the flag would show it again.
        if (m_f.closing())
            return;
        m_f.setWindowFlag(Qt::WindowStaysOnTopHint, true);
        // Qt hides a window when its flags change, so it must be shown again.
        m_f.show();
    }
    void clearImage() override {
        m_f.image().clearRecords();
        m_f.image().panel.fill(0);
    }
    void storeReadByte(int address, quint8 data) override {
        T04Map::storeSerialRead(m_f.image(), address, data);
    }
    QByteArray imageBlock(int n) const override { return T04Map::udpBlock(m_f.image(), n); }
    void storeImageBlock(int n, const QByteArray& data) override {
        T04Map::storeUdpBlock(m_f.image(), n, data);
    }
    void imageToForm() override { m_f.imageToForm(); }
    WriteList& writeList() override { return m_f.writeList(); }

private:
    T04Form& m_f;
};
} // namespace

// The port's chooser captures the form by reference and asks through its prompter.
T04FormLinks::T04FormLinks(T04Form& form)
    : T04FormLinks(
          form, std::make_unique<SerialComPort>([&form] { return form.prompter().choosePort(); }),
          std::make_unique<UdpPort>()) {}

T04FormLinks::T04FormLinks(T04Form& form, std::unique_ptr<ComPort> port,
                           std::unique_ptr<UdpPort> socket)
    : m_form(form), m_port(std::move(port)), m_socket(std::move(socket)),
      m_ui(std::make_unique<FormLinkUi>(form)) {
    // The links hold plain references to the ports and the adapter, so these are built first;
    // m_links is declared last in the class and is therefore destroyed before them.
    m_links = std::make_unique<T04Links>(*m_port, *m_socket, *m_ui);
    T04Links* l = m_links.get();
    // With the links as context object, Qt drops these connections when they are destroyed, so a
    // later menu click can't reach a dead pointer.
    QObject::connect(form.usb2(), &QAction::triggered, l, [l] { l->usb2Click(); });
    QObject::connect(form.lan3(), &QAction::triggered, l, [l] { l->lan3Click(); });
    QObject::connect(form.n2(), &QAction::triggered, l, [l] { l->remGprsClick(); });
    QObject::connect(form.itemRead(), &QAction::triggered, l, [l] { l->itemReadClick(); });
    form.setTransfer(l);
}

T04FormLinks::~T04FormLinks() {
    // Runs before the members are destroyed, so the form isn't left with a pointer to deleted
    // links.
    m_form.setTransfer(nullptr);
}
