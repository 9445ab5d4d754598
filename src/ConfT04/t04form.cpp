#include "t04form.h"
#include <QLineEdit>

ImageShellProfile t04Profile() {
    ImageShellProfile p;
    p.mutexName = QStringLiteral("ConfT04_FirstCopy");
    // M and E of the title are Latin letters; in the caption the first "МE" is a Cyrillic М
    // with a Latin E and the second "МЕ" is all Cyrillic.
    p.title = QStringLiteral("Таврис-04ME");
    p.caption = QStringLiteral("Конфигуратор ППК Таврис-04 МE/ЛТК МЕ (вер. 21.11.18)");
    p.exitFlags = 0x40124;
    p.secondStartFlags = 0x40010;
    p.statusPanels = 2;
    p.statusOnTop = true;
    return p;
}

T04Form::T04Form(Prompter& prompter, QWidget* parent) : ImageShell(t04Profile(), prompter, parent) {
    m_confPortEdit = new QLineEdit(QStringLiteral("9999"), this);
    m_confPortEdit->setObjectName(QStringLiteral("ConfPortEdit"));
}

T04Form::~T04Form() = default;

void T04Form::formCreate() {}

void T04Form::formShow() {
    setStatusText(QStringLiteral("Автономный режим."));
}

void T04Form::imageToForm() {}

void T04Form::onClosing() {
    if (m_transfer)
        m_transfer->closeOnExit();
    m_writeList.clear();
}
