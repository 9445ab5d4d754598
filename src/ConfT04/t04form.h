#pragma once
#include "devframe.h"
#include "imageshell.h"
#include "t04image.h"
#include "t04transfer.h"

class QLineEdit;

// The values of ConfT04's shell.
ImageShellProfile t04Profile();

// The main window of ConfT04: the general page and the channel page, the device image, the
// write list, the file and the factory settings.
class T04Form : public ImageShell {
    Q_OBJECT
public:
    explicit T04Form(Prompter& prompter, QWidget* parent = nullptr);
    ~T04Form() override;

    void formCreate();
    void formShow();

    // The links.
    void setTransfer(T04Transfer* transfer) { m_transfer = transfer; }
    T04Image& image() { return m_image; }
    const T04Image& image() const { return m_image; }
    WriteList& writeList() { return m_writeList; }
    // A completed read (or load) puts the image on the form: ChannelsToForm, then PanelToForm.
    void imageToForm();
    QLineEdit* confPortEdit() const { return m_confPortEdit; }

protected:
    void onClosing() override;

private:
    T04Transfer* m_transfer = nullptr;
    T04Image m_image;
    WriteList m_writeList;
    QLineEdit* m_confPortEdit = nullptr;
};
