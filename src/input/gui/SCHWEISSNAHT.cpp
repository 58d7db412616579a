/*
 * Shows a small tool dialog that edits the two weld texts held in the global KFields and can fold
 * out a painted size table. The constructor loads the texts once, so a dialog that is kept and
 * shown again still holds what was typed before. The edits reach KFields through Button1Click.
 * WeldTableShown ties Button2Click to showEvent: the first flips it and resizes, the second brings
 * a folded dialog back to its low height on each show.
 */
#include "input/gui/SCHWEISSNAHT.h"

#include "data/store/KFields.h"
#include "input/gui/DialogTexts.h"

#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {

constexpr int WeldDialogHeight = 186;
constexpr int WeldTableDialogHeight = 480;

/// Our weld table: fillet weld sizes in millimetres and inches.
QPixmap WeldTablePicture()
{
    const char *rows[][2] = {{"3", "1/8\""}, {"4", "5/32\""}, {"5", "3/16\""}, {"6", "1/4\""}, {"8", "5/16\""},
                             {"10", "3/8\""}, {"12", "1/2\""}, {"16", "5/8\""}, {"20", "3/4\""}};
    const int rowHeight = 24;
    // Nine sizes plus the header give 10 rows of 24 pixels; the extra pixel, 241 in all, holds the
    // bottom border of the last row.
    QPixmap picture(300, rowHeight * (static_cast<int>(std::size(rows)) + 1) + 1);
    picture.fill(Qt::white);
    QPainter p(&picture);
    p.setPen(Qt::black);
    const auto cell = [&](int column, int row, const QString &text, bool bold) {
        const QRect box(column * 150, row * rowHeight, 150, rowHeight);
        // drawRect reaches one pixel beyond the given width and height. The right edge is pulled
        // in so that the second column ends inside the 300 pixels, while the bottom edge falls on
        // the top line of the next row.
        p.drawRect(box.adjusted(0, 0, -1, 0));
        QFont font = p.font();
        font.setBold(bold);
        p.setFont(font);
        p.drawText(box, Qt::AlignCenter, text);
    };
    cell(0, 0, QStringLiteral("Weld size a [mm]"), true);
    cell(1, 0, QStringLiteral("Weld size a [inch]"), true);
    for (int i = 0; i < static_cast<int>(std::size(rows)); ++i) {
        cell(0, i + 1, QString::fromLatin1(rows[i][0]), false);
        cell(1, i + 1, QString::fromLatin1(rows[i][1]), false);
    }
    return picture;
}

QLineEdit *WeldEdit(QWidget *owner, const char *name, bool readOnly)
{
    auto *edit = new QLineEdit(owner);
    edit->setObjectName(QString::fromLatin1(name));
    if (readOnly) {
        edit->setReadOnly(true);
        edit->setFocusPolicy(Qt::NoFocus);
        QPalette grey = edit->palette();
        grey.setColor(QPalette::Base, QColor(Qt::lightGray));
        edit->setPalette(grey);
    } else {
        // The limit also cuts text set by code, so a longer stored text shows in full in the
        // read-only field but shortened here.
        edit->setMaxLength(6);
    }
    return edit;
}

} // namespace

TFSCHWEISS::TFSCHWEISS(QWidget *owner) : TTemplateFormMultiLang(owner)
{
    setObjectName(QStringLiteral("FSCHWEISS"));
    setWindowTitle(QStringLiteral("Weld thickness"));
    setWindowFlag(Qt::Tool);
    auto *layout = new QVBoxLayout(this);
    auto *panel = new QWidget(this);
    panel->setObjectName(QStringLiteral("Panel1"));
    auto *grid = new QGridLayout(panel);
    grid->addWidget(new QLabel(QStringLiteral("Old value"), panel), 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("New value"), panel), 0, 2);
    grid->addWidget(new QLabel(QStringLiteral("mm"), panel), 1, 0);
    grid->addWidget(new QLabel(QStringLiteral("inch"), panel), 2, 0);
    Edit1 = WeldEdit(panel, "Edit1", true);
    Edit2 = WeldEdit(panel, "Edit2", false);
    Edit3 = WeldEdit(panel, "Edit3", true);
    Edit4 = WeldEdit(panel, "Edit4", false);
    grid->addWidget(Edit1, 1, 1);
    grid->addWidget(Edit2, 1, 2);
    grid->addWidget(Edit3, 2, 1);
    grid->addWidget(Edit4, 2, 2);
    Button1 = new QPushButton(QStringLiteral("Accept"), panel);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button2 = new QPushButton(LoadResString(SShowWeldTable), panel);
    Button2->setObjectName(QStringLiteral("Button2"));
    grid->addWidget(Button1, 3, 1);
    grid->addWidget(Button2, 3, 2);
    layout->addWidget(panel);
    ScrollBox1 = new QScrollArea(this);
    ScrollBox1->setObjectName(QStringLiteral("ScrollBox1"));
    auto *table = new QLabel;
    // The pixmap goes in before setWidget, because the scroll area sizes the label from its size
    // hint at that moment; it also takes ownership of the parentless label.
    table->setPixmap(WeldTablePicture());
    ScrollBox1->setWidget(table);
    ScrollBox1->hide();
    layout->addWidget(ScrollBox1, 1);
    setMaximumSize(350, 800);

    Edit1->setText(KFields.K_NAHT);
    Edit2->setText(KFields.K_NAHT);
    Edit3->setText(KFields.K_NAHT_I);
    Edit4->setText(KFields.K_NAHT_I);
    WeldTableShown = false;

    connect(Button1, &QPushButton::clicked, this, &TFSCHWEISS::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &TFSCHWEISS::Button2Click);
}

void TFSCHWEISS::showEvent(QShowEvent *event)
{
    TTemplateFormMultiLang::showEvent(event);
    if (!WeldTableShown) {
        ScrollBox1->hide();
        resize(width(), WeldDialogHeight);
    }
}

void TFSCHWEISS::Button1Click()
{
    // Both texts are stored before accept() ends the dialog, so a caller waiting for it finds the
    // new values.
    KFields.K_NAHT = Edit2->text();
    KFields.K_NAHT_I = Edit4->text();
    accept();
}

void TFSCHWEISS::Button2Click()
{
    WeldTableShown = !WeldTableShown;
    ScrollBox1->setVisible(WeldTableShown);
    // The caption names what the next click does.
    Button2->setText(LoadResString(WeldTableShown ? SResizeWeldWindow : SShowWeldTable));
    resize(width(), WeldTableShown ? WeldTableDialogHeight : WeldDialogHeight);
}

void TFSCHWEISS::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape) {
        reject();
        return;
    }
    TTemplateFormMultiLang::keyPressEvent(event);
}

#include "moc_SCHWEISSNAHT.cpp"
