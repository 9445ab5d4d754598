#pragma once
#include <QList>
#include <QString>
#include <QStringList>
#include <QtGlobal>
#include <optional>

// Message-box flag word of the configurators (the Windows encoding): buttons in bits 0-3,
// icon in bits 4-7, default button in bits 8-11, top-most in bit 18.
namespace MsgFlags {
constexpr quint32 Ok = 0x0;
constexpr quint32 OkCancel = 0x1;
constexpr quint32 YesNoCancel = 0x3;
constexpr quint32 YesNo = 0x4;
constexpr quint32 IconError = 0x10;
constexpr quint32 IconQuestion = 0x20;
constexpr quint32 IconWarning = 0x30;
constexpr quint32 IconInformation = 0x40;
constexpr quint32 DefButton2 = 0x100;
constexpr quint32 TopMost = 0x40000;
} // namespace MsgFlags

// Answers of a message box (the Windows codes).
enum class MsgResult { Ok = 1, Cancel = 2, Yes = 6, No = 7 };

// Everything a form asks the user: message boxes, file dialogs, the port choice. Forms get a
// Prompter&; tests hand them a scripted one.
class Prompter {
public:
    virtual ~Prompter() = default;

    virtual MsgResult message(const QString& text, const QString& caption, quint32 flags) = 0;

    struct FileDialog {
        QString filter;     // "Description|*.ext|All|*.*"
        QString defaultExt; // "*.vsg" or "vsg"
        QString fileName;   // preset name (save)
    };
    // The chosen path, or nothing when cancelled.
    virtual std::optional<QString> openFile(const FileDialog& d) = 0;
    virtual std::optional<QString> saveFile(const FileDialog& d) = 0;

    // The serial port to open, or nothing when the user cancels.
    virtual std::optional<QString> choosePort() = 0;

    // An input box with a caption, a prompt and the text it starts with: the text as the user
    // left it on OK, nothing on Cancel.
    virtual std::optional<QString> inputBox(const QString& caption, const QString& prompt,
                                            const QString& value) = 0;
    // The two-list ordering dialog: the user moves the items wanted from the left list into
    // the right one, in the order they are wanted. The result is the right list, top first,
    // or nothing when the user cancels.
    struct OrderItem {
        QString text;
        int code = 0; // what the item stands for (a channel kind, for instance)
        bool operator==(const OrderItem& o) const { return text == o.text && code == o.code; }
    };
    struct OrderRequest {
        QString title;
        QString leftCaption;
        QString rightCaption;
        QList<OrderItem> left;  // offered, in this order (not sorted)
        QList<OrderItem> right; // already chosen
    };
    virtual std::optional<QList<OrderItem>> orderItems(const OrderRequest& r) = 0;
};

// What a flag word asks of a message box, decoded in one place.
struct MsgSpec {
    enum Icon { NoIcon, Error, Question, Warning, Information };
    Icon icon = NoIcon;
    QList<MsgResult> buttons; // left to right
    MsgResult defaultButton = MsgResult::Ok;
    bool topMost = false;
};
MsgSpec decodeMsgFlags(quint32 flags);

// Converts a filter of the form "Text|*.a;*.b|Text2|*.*" into Qt's "Text (*.a *.b);;Text2 (*)".
QString qtFilter(const QString& pipeFilter);
// The extension of a default-extension value ("*.vsg" -> "vsg").
QString bareExtension(const QString& defaultExt);
