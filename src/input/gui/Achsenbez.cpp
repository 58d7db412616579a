/*
 * Lets the user name the three axes of a drawn cross and keeps the names in the FIRDAT row of the
 * global database. Showing the window loads the row into three edits laid over the picture; OK
 * writes them back and closes only once the post has succeeded. Both directions get the dataset
 * through one helper that throws when the database is not open, so a failed load and a failed save
 * end in the same kind of message.
 */
#include "input/gui/Achsenbez.h"
#include "common/LanguageModules.h"

#include "common/ZA_MsgDlgBoxs.h"
#include "common/gui/PrintWindowImage.h"
#include "data/DM_ZAPRA_GLOBDAT.h"
#include "platform/db/DbError.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

/// The axis cross the names stand on: vertical up, horizontal to the right,
/// lateral to the front left.
QPixmap AxisCrossPicture()
{
    QPixmap picture(220, 170);
    picture.fill(Qt::white);
    QPainter p(&picture);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(Qt::black, 2));
    const QPointF origin(110, 105);
    // The helper line runs from the tip back to the origin, so a copy shortened to 10 and turned
    // by 25 degrees either way is one barb starting at the tip. For the vertical arrow the line
    // points down at 270 degrees, and the barbs lie at 295 and 245.
    const auto arrow = [&](QPointF to) {
        p.drawLine(origin, to);
        const QLineF line(to, origin);
        for (const double turn : {25.0, -25.0}) {
            QLineF head = line;
            head.setLength(10);
            head.setAngle(line.angle() + turn);
            p.drawLine(head);
        }
    };
    arrow(QPointF(110, 20));  // vertical
    arrow(QPointF(200, 105)); // horizontal
    arrow(QPointF(45, 155));  // lateral
    return picture;
}

QLineEdit *AxisEdit(QWidget *owner, const char *name, int x, int y)
{
    auto *edit = new QLineEdit(owner);
    edit->setObjectName(QString::fromLatin1(name));
    // Two characters: the width of the user's columns in the project copy.
    edit->setMaxLength(2);
    edit->setToolTip(LoadResString({65337, "Max. 2 Zeichen"}));
    edit->setGeometry(x, y, 34, 22);
    return edit;
}

// Throws instead of returning null, so callers need no check of their own but must call it inside
// their try block.
zapra::db::Dataset &UserRow()
{
    if (DM_ZAPRA_GLOBDAT == nullptr)
        throw zapra::db::DbError(QStringLiteral("The global database is not open"));
    return DM_ZAPRA_GLOBDAT->FIRDAT;
}

} // namespace

TFAchse::TFAchse(QWidget *owner) : TTemplateFormMultiLang(owner)
{
    setObjectName(QStringLiteral("FAchse"));
    setWindowTitle(QStringLiteral("Axis designations"));
    setWindowFlag(Qt::Tool);
    auto *layout = new QVBoxLayout(this);
    Image1 = new QLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setPixmap(AxisCrossPicture());
    Image1->setFixedSize(220, 170);
    layout->addWidget(Image1);
    // The edits are children of the picture label, so their positions are pixels of the 220 x 170
    // picture and belong to the arrow tips drawn there: the horizontal edit at (176, 112) sits
    // just below the tip at (200, 105). Move both together.
    Edit1 = AxisEdit(Image1, "Edit1", 118, 8);
    Edit2 = AxisEdit(Image1, "Edit2", 176, 112);
    Edit3 = AxisEdit(Image1, "Edit3", 8, 138);
    BitBtn1 = new QPushButton(QStringLiteral("OK"), this);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    BitBtn1->setDefault(true);
    layout->addWidget(BitBtn1, 0, Qt::AlignHCenter);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    connect(BitBtn1, &QPushButton::clicked, this, &TFAchse::BitBtn1Click);
}

void TFAchse::FormActivate()
{
    try {
        zapra::db::Dataset &user = UserRow();
        Edit1->setText(user.value(QStringLiteral("F_KRZ_BEZ_V")).toString());
        Edit2->setText(user.value(QStringLiteral("F_KRZ_BEZ_H")).toString());
        Edit3->setText(user.value(QStringLiteral("F_KRZ_BEZ_L")).toString());
    } catch (const std::exception &e) {
        FormMsgErrorOk(this, QString::fromUtf8(e.what()));
    }
}

void TFAchse::BitBtn1Click()
{
    // Declared outside the try so that the handler can tell a failed lookup (still null, nothing
    // to cancel) from a failure after the dataset was obtained, where the begun edit is dropped.
    zapra::db::Dataset *user = nullptr;
    try {
        user = &UserRow();
        user->edit();
        user->setValue(QStringLiteral("F_KRZ_BEZ_V"), Edit1->text());
        user->setValue(QStringLiteral("F_KRZ_BEZ_H"), Edit2->text());
        user->setValue(QStringLiteral("F_KRZ_BEZ_L"), Edit3->text());
        user->post();
    } catch (const std::exception &e) {
        if (user != nullptr)
            user->cancel();
        FormMsgErrorOk(this, QString::fromUtf8(e.what()));
        return;
    }
    accept();
}

void TFAchse::showEvent(QShowEvent *event)
{
    // Reading on each show makes a reused dialog start from the stored names, not from text left
    // over after an Escape.
    TTemplateFormMultiLang::showEvent(event);
    FormActivate();
}

void TFAchse::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_F10) {
        PrintWindowImage(this);
        return;
    }
    if (event->key() == Qt::Key_Escape) {
        reject();
        return;
    }
    TTemplateFormMultiLang::keyPressEvent(event);
}

#include "moc_Achsenbez.cpp"
