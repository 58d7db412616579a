/*
 * Builds and shows a small modal box of fixed size with the program's icon, name, versions and
 * file date. ShowAboutBox drives it: the constructor makes the widgets and ends with FormCreate,
 * which fills the version labels, PlaceOver then moves the finished box over the main window, and
 * exec runs it until the user closes it. The widgets belong to the box through their Qt parents,
 * so nothing is deleted by hand.
 */
#include "shell/INFO.h"

#include "common/gui/PrintWindowImage.h"

#include <QApplication>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

#include <cmath>

TFAboutBox::TFAboutBox(QWidget *owner)
    : TTemplateFormMultiLang(owner)
{
    setObjectName(QStringLiteral("FAboutBox"));
    setWindowTitle(QStringLiteral("Info"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

    auto *panel = new QFrame(this);
    panel->setObjectName(QStringLiteral("Panel1"));
    panel->setFrameShape(QFrame::Panel);
    panel->setFrameShadow(QFrame::Sunken);
    ProgramIcon = new QLabel(panel);
    ProgramIcon->setObjectName(QStringLiteral("ProgramIcon"));
    // Without an application icon the style's computer icon stands in, so the box still has a
    // picture.
    const QIcon icon = QApplication::windowIcon().isNull() ? style()->standardIcon(QStyle::SP_ComputerIcon)
                                                           : QApplication::windowIcon();
    ProgramIcon->setPixmap(icon.pixmap(48, 48));
    ProductName = new QLabel(QStringLiteral("Z A P R A"), panel);
    ProductName->setObjectName(QStringLiteral("ProductName"));
    QFont big = ProductName->font();
    big.setPointSize(big.pointSize() + 10);
    big.setBold(true);
    ProductName->setFont(big);
    Version = new QLabel(panel);
    Version->setObjectName(QStringLiteral("Version"));
    lblVersionDate = new QLabel(panel);
    lblVersionDate->setObjectName(QStringLiteral("lblVersionDate"));

    auto *top = new QHBoxLayout();
    top->addWidget(ProgramIcon, 0, Qt::AlignTop);
    top->addSpacing(12);
    top->addWidget(ProductName, 1);
    auto *panelLayout = new QVBoxLayout(panel);
    panelLayout->addLayout(top);
    panelLayout->addSpacing(8);
    panelLayout->addWidget(Version);
    panelLayout->addWidget(lblVersionDate);

    OKButton = new QPushButton(QStringLiteral("OK"), this);
    OKButton->setObjectName(QStringLiteral("OKButton"));
    OKButton->setDefault(true);
    OKButton->setProperty("ModalResult", 1);
    connect(OKButton, &QPushButton::clicked, this, &QDialog::accept);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(panel);
    layout->addWidget(OKButton, 0, Qt::AlignHCenter);
    // PlaceOver depends on this size: its 153 and 138 are half of 306 and 276, so the four numbers
    // change together.
    setFixedSize(306, 276);
    // Comes last because it writes into Version and lblVersionDate, which must exist by then.
    FormCreate();
}

void TFAboutBox::FormCreate()
{
    Version->setText(FileVersionInfo1.ProduktVersion());
    const QDateTime changed = QFileInfo(QCoreApplication::applicationFilePath()).lastModified();
    lblVersionDate->setText(QStringLiteral("[") + FileVersionInfo1.DateiVersion() + QStringLiteral(" / ")
                            + QLocale().toString(changed.date(), QLocale::ShortFormat) + QStringLiteral("]"));
}

void TFAboutBox::PlaceOver(const QWidget *mainWindow)
{
    if (mainWindow == nullptr)
        return;
    const QRect main = mainWindow->frameGeometry();
    // A main window 1201 wide and 720 high at (100, 50) puts the box at left 100 + trunc(447.5) =
    // 547 and top 50 + 222 = 272.
    move(main.left() + int(std::trunc(main.width() / 2.0 - 153)), main.top() + int(std::trunc(main.height() / 2.0 - 138)));
}

void TFAboutBox::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_F10) {
        PrintImage();
        return;
    }
    if (event->key() == Qt::Key_Escape) {
        reject();
        return;
    }
    TTemplateFormMultiLang::keyPressEvent(event);
}

void TFAboutBox::PrintImage()
{
    PrintWindowImage(this, 0.5);
}

void ShowAboutBox(QWidget *mainWindow)
{
    // The box lives on the stack although it has a parent; it is destroyed on return and so leaves
    // the parent's child list first.
    TFAboutBox box(mainWindow);
    box.PlaceOver(mainWindow);
    box.exec();
}

#include "moc_INFO.cpp"
