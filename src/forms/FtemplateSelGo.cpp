#include "forms/FtemplateSelGo.h"

#include "common/LanguageModules.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QStatusBar>
#include <QStyle>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

constexpr TResStringRec SStartTransfer{65450, "Transfer starten"};

} // namespace

T_FtemplateSelGo::T_FtemplateSelGo(QWidget *owner)
    : T_TemplateFormSelGrids(owner)
{
    setObjectName(QStringLiteral("FtemplateSelGo"));

    PanelToolBar = new QFrame(this);
    PanelToolBar->setObjectName(QStringLiteral("PanelToolBar"));
    PanelToolBar->setFixedHeight(41);
    PanelToolBar->setFrameShape(QFrame::StyledPanel);
    auto *bar = new QHBoxLayout(PanelToolBar);
    bar->setContentsMargins(4, 2, 4, 2);
    // The stretch must be there before the first AddToolButton call, because that method inserts
    // in front of the layout's last item.
    bar->addStretch();

    BitBtn1 = AddToolButton("BitBtn1", QString(), QString());
    BitBtn1->setIcon(style()->standardIcon(QStyle::SP_DialogCloseButton));
    START = AddToolButton("START", QStringLiteral("GO"), LoadResString(SStartTransfer));
    START->setEnabled(false);

    Panel6 = new QFrame(this);
    Panel6->setObjectName(QStringLiteral("Panel6"));
    Panel6->setFrameShape(QFrame::StyledPanel);
    StatusBar1 = new QStatusBar(this);
    StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
    StatusBar1->setSizeGripEnabled(false);

    FormLayout()->insertWidget(0, PanelToolBar);
    // The base gave Panel5 stretch 1. With 0 here, the lists keep the fixed width set in
    // FormResize and Panel6 takes the rest.
    BodyLayout()->setStretch(0, 0);
    BodyLayout()->addWidget(Panel6, 1);
    FormLayout()->addWidget(StatusBar1);

    connect(BitBtn1, &QToolButton::clicked, this, [this] { BitBtn1Click(); });
    connect(START, &QToolButton::clicked, this, [this] { STARTClick(); });
    resize(900, 500);
}

QToolButton *T_FtemplateSelGo::AddToolButton(const char *name, const QString &caption, const QString &hint)
{
    auto *button = new QToolButton(PanelToolBar);
    button->setObjectName(QString::fromLatin1(name));
    button->setText(caption);
    button->setToolTip(hint);
    button->setMinimumSize(37, 35);
    auto *bar = static_cast<QHBoxLayout *>(PanelToolBar->layout());
    // With two buttons and the stretch the count is 3, so a third button goes in at index 2, just
    // left of the stretch.
    bar->insertWidget(bar->count() - 1, button);
    return button;
}

void T_FtemplateSelGo::ToDoAfterNewSelction(QObject *Sender)
{
    T_TemplateFormSelGrids::ToDoAfterNewSelction(Sender);
    START->setEnabled(!StringGrid2->IsEmpty());
}

void T_FtemplateSelGo::FormResize()
{
    // The lists take half the window; column 2 fills each list.
    Panel5->setFixedWidth(width() / 2);
    // A viewport of 400 pixels gives column 2 a width of 318; below 182 pixels it stays at 100.
    for (TTravikGrid *grid : {StringGrid1, StringGrid2})
        grid->setColumnWidth(2, std::max(grid->viewport()->width() - 82, 100));
}

void T_FtemplateSelGo::SingelRechtsClick()
{
    T_TemplateFormSelGrids::SingelRechtsClick();
    FormResize();
}

void T_FtemplateSelGo::NachRechtsClick()
{
    T_TemplateFormSelGrids::NachRechtsClick();
    FormResize();
}

void T_FtemplateSelGo::NachLinksClick()
{
    T_TemplateFormSelGrids::NachLinksClick();
    FormResize();
}

void T_FtemplateSelGo::SingleLinksClick()
{
    T_TemplateFormSelGrids::SingleLinksClick();
    FormResize();
}

#include "moc_FtemplateSelGo.cpp"
