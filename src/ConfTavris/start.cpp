#include "start.h"
#include "programstarter.h"
#include "widgets.h"
#include <QAbstractButton>
#include <QCoreApplication>
#include <QFont>
#include <QVBoxLayout>

TForm1::TForm1(ProgramStarter& starter, const QString& ownDir, QWidget* parent)
    : QWidget(parent), m_starter(starter),
      m_ownDir(ownDir.isEmpty() ? QCoreApplication::applicationDirPath() : ownDir) {
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QStringLiteral("Велстар \"Таврис\"( 16.05.16)"));
    // Only the system menu and the close button on the title bar: no minimize, no maximize.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);

    m_selApp = new RadioGroup(QString(), itemCaptions(), 1, this);
    m_selApp->setObjectName(QStringLiteral("SelApp"));
    QFont font(QStringLiteral("Times New Roman"));
    font.setPixelSize(19);
    m_selApp->setFont(font);
    for (int i = 0; i < m_selApp->count(); ++i)
        m_selApp->button(i)->setObjectName(QStringLiteral("SelApp_%1").arg(i));

    // The list fills the whole client area.
    auto* lay = new QVBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
    lay->addWidget(m_selApp);

    // The layout widens this only where the font at hand needs more room for the captions.
    resize(429, 344);

    // indexChanged also reports the reset to -1; SelAppClick starts nothing for it.
    connect(m_selApp, &RadioGroup::indexChanged, this, [this](int) { SelAppClick(); });
}

void TForm1::showEvent(QShowEvent* event) {
    // Centred on the desktop when first shown, once the layout has settled the final size.
    if (!m_placed) {
        m_placed = true;
        centreOnScreen(*this);
    }
    QWidget::showEvent(event);
}

QString TForm1::applicationTitle() {
    return QStringLiteral("Конфигуратор \"Таврис\"");
}

QStringList TForm1::itemCaptions() {
    // The letters "хх" in the last two entries are Cyrillic.
    return {
        QStringLiteral("Конфигуратор ЛТК"),
        QStringLiteral("Конфигуратор Таврис-04"),
        QStringLiteral("Конфигуратор Таврис-08"),
        QStringLiteral("Конфигуратор ДВ3"),
        QStringLiteral("Конфигуратор ГРН"),
        QStringLiteral("Конфигуратор ЛТК-GPRS"),
        QStringLiteral("Конфигуратор ЛТК М/Таврис-04(МЕ)"),
        QStringLiteral("Конфигуратор ППКП Таврис-04МЕ (вер.1.хх)"),
        QStringLiteral("Конфигуратор ЛТК М (вер. 8.хх)"),
    };
}

QStringList TForm1::programNames() {
    // The last one is a separate program that is not part of this family; it is started the
    // same way when it is installed.
    return {
        QStringLiteral("ConfLTK"), QStringLiteral("ConfTav4"),  QStringLiteral("ConfTav8"),
        QStringLiteral("ConfDV3"), QStringLiteral("ConfQX"),    QStringLiteral("ConfLTK_GPRS"),
        QStringLiteral("ConfT04"), QStringLiteral("ConfTv04U"), QStringLiteral("LTK"),
    };
}

void TForm1::SelAppClick() {
    const int index = m_selApp->itemIndex();
    const QStringList names = programNames();
    if (index >= 0 && index < names.size()) {
        // A missing or unstartable program is not reported; the launcher does not wait.
        const QString program = locateProgram(names[index], m_ownDir);
        if (!program.isEmpty())
            m_starter.start(program);
    }
    // Always cleared, so the same entry can be chosen again at once. Clearing calls this
    // handler once more with no item selected, which starts nothing.
    m_selApp->setItemIndex(-1);
}
