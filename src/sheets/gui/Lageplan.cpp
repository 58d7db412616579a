/*
 * Edits the location plan data of the shared KFields record in a dialog with fixed pixel
 * positions. The constructor creates and connects the controls, Activate loads the record into
 * them at the first show, and Store copies them back when OK is clicked. The picture widgets call
 * back into the dialog and read the controls while painting, so a change becomes visible through
 * update() and no drawn state is kept. Setting a control from code fires the same handlers as a
 * user's change, which is why the loading order matters and some signals are blocked. Axis and
 * distance tables are tied together by index, so a reordering has to be made in each of them.
 */
#include "sheets/gui/Lageplan.h"
#include "common/LanguageModules.h"

#include "common/ArrayOfChar.h"
#include "common/FormatSettings.h"
#include "common/NumberText.h"
#include "common/ZA_MsgDlgBoxs.h"
#include "data/store/KFields.h"
#include "platform/gdi/QPainterDeviceContext.h"
#include "sheets/EXTDRAW.h"
#include "sheets/PipeSymbol.h"
#include "sheets/SheetPrimitives.h"

#include <QCheckBox>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollBar>
#include <QSpinBox>

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

using zapra::sheets::RoundHalfEven;
using zapra::sheets::TruncToInt32;

// Stands outside the unnamed namespace because the header forward-declares it and the dialog holds
// pointers to it. The callback captures the dialog, which is also the parent widget.
class TPlanPicture : public QWidget
{
public:
    // The callback must not be empty: paintEvent calls it without a test, and an empty
    // std::function throws.
    TPlanPicture(QWidget *parent, std::function<void(QPainter &)> paint) : QWidget(parent), fPaint(std::move(paint)) {}

protected:
    // Gives the callback a white surface whose origin is the widget's own corner. The coordinates
    // in the Paint methods are therefore local to the picture, not to the dialog.
    void paintEvent(QPaintEvent *) override
    {
        // Lives on the stack so that painting has ended before the event handler returns, as Qt
        // requires; the callback may not keep the reference.
        QPainter painter(this);
        painter.fillRect(rect(), Qt::white);
        fPaint(painter);
    }

private:
    std::function<void(QPainter &)> fPaint;
};

namespace {

// Writes a text into a fixed-width field and cuts what does not fit: with N = 5, "ABCDEFG" is kept
// as "ABCDE".
template <std::size_t N>
void Put(TFixedChars<N> &field, const QString &text)
{
    // Resets the whole field first, otherwise a shorter text would leave the end of the previous
    // one behind it.
    field = BlankChars<N>();
    for (qsizetype i = 0; i < text.size() && i < static_cast<qsizetype>(N); ++i)
        field[static_cast<std::size_t>(i)] = text[i].unicode();
}

template <std::size_t N>
QString Text(const TFixedChars<N> &field)
{
    return ArrayOfCharToString(field);
}

// Removes plain spaces at the front, not tabs or other white space; a text of spaces alone becomes
// empty. Activate uses it for the axis names.
QString WithoutLeadingBlanks(QString text)
{
    while (!text.isEmpty() && text.front() == u' ')
        text.remove(0, 1);
    return text;
}

// The counterpart for the end of a text: "12,5  " becomes "12,5". Padding from a fixed-width field
// would otherwise stay in the edit and count as typed characters at the next change.
QString WithoutTrailingBlanks(QString text)
{
    while (!text.isEmpty() && text.back() == u' ')
        text.chop(1);
    return text;
}

/// A text as a number with the program's decimal separator; 0 when it is
/// none.
double NumberOf(const QString &text)
{
    // Fixed-width fields arrive with blanks around the number, which the pattern below would
    // refuse.
    QString plain = zapra::sheets::TrimBlanks(text);
    // With a comma as separator a point is refused, not read as a decimal or thousands mark: "1,5"
    // gives 1.5 and "1.5" gives 0.
    const QChar separator = ProgramDecimalSeparator();
    if (separator != u'.' && plain.contains(u'.'))
        return 0.0;
    // Replaces every separator, so "1,2,3" becomes "1.2.3", fails the pattern and gives 0.
    plain.replace(separator, u'.');
    // Static, so the pattern is set up once. It takes "12", "12.", ".5" and "-3.25", and refuses
    // an empty text, a plus sign and exponents.
    static const QRegularExpression number(QStringLiteral("^-?(\\d+\\.?\\d*|\\.\\d+)$"));
    if (!number.match(plain).hasMatch())
        return 0.0;
    // The C locale matches the point put in above, whatever the system's language. The test after
    // it turns a number too large for a double into 0.
    const double value = QLocale::c().toDouble(plain);
    return std::isfinite(value) ? value : 0.0;
}

// Takes degrees, the unit of the scroll bar and spin boxes, while the standard functions expect
// radians: Sin(90) is 1.
double Sin(double degrees) { return std::sin(degrees * std::numbers::pi / 180.0); }
double Cos(double degrees) { return std::cos(degrees * std::numbers::pi / 180.0); }

// A maxLength of 0 leaves QLineEdit's own limit in place. The parent owns the new widget, so
// nobody deletes it by hand.
QLineEdit *Edit(QWidget *parent, const char *name, int maxLength, QRect geometry)
{
    auto *edit = new QLineEdit(parent);
    edit->setObjectName(QString::fromLatin1(name));
    if (maxLength > 0)
        edit->setMaxLength(maxLength);
    edit->setGeometry(geometry);
    return edit;
}

QLabel *Label(QWidget *parent, const QString &text, QRect geometry)
{
    auto *label = new QLabel(text, parent);
    label->setGeometry(geometry);
    return label;
}

/// Plan picture geometry: the axes' lines and circles.
struct TAxisGeometry
{
    // Coordinates are local to the plan picture; whoever places a dialog control by them has to
    // add PlanLeft and PlanTop.
    QLine line;
    // The centre of the circle, not its corner.
    QPoint circle;
    QPoint letter;
    char letterText;
};
// Position of the plan picture in the dialog. The axis names and check boxes are children of the
// dialog, not of the picture, so they need this offset.
constexpr int PlanLeft = 10;
constexpr int PlanTop = 10;
// Two vertical axes at x = 50 and 200, then two horizontal ones at y = 100 and 250. The index is
// the same as in fAxisNames and fAxisChecks. Their midpoints, 125 and 175, are the pipe centre
// that PaintPlan and the attachment scroll bars work from.
const TAxisGeometry AxisGeometry[4] = {
    {QLine(50, 70, 50, 275), QPoint(50, 35), QPoint(85, 68), 'a'},
    {QLine(200, 70, 200, 275), QPoint(200, 35), QPoint(160, 68), 'b'},
    {QLine(20, 100, 230, 100), QPoint(265, 100), QPoint(22, 135), 'c'},
    {QLine(20, 250, 230, 250), QPoint(265, 250), QPoint(22, 210), 'd'},
};

} // namespace

// Creates the widgets first, then connects the handlers, then sets starting values. The values
// that depend on the record are mostly filled in by Activate, so a control added here usually
// needs a line there and one in Store as well.
TFLageplan::TFLageplan(QWidget *owner) : TTemplateFormMultiLang(owner)
{
    setObjectName(QStringLiteral("FLageplan"));
    setWindowTitle(QStringLiteral("Location plan"));
    // The controls have absolute positions and no layout, so the dialog cannot follow a change of
    // size.
    setFixedSize(930, 470);

    // The plan picture with the axis names inside the circles and the check
    // boxes beside the axis ends.
    Image1 = new TPlanPicture(this, [this](QPainter &p) { PaintPlan(p); });
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setGeometry(PlanLeft, PlanTop, 300, 290);
    const char *axisNames[4] = {"KOOR1", "KOOR2", "KOOR3", "KOOR4"};
    const char *checkNames[4] = {"KOOR1CHK", "KOOR2CHK", "KOOR3CHK", "KOOR4CHK"};
    // Places each box at the end of its axis line: the first axis runs at x = 50 and its 18 pixel
    // box starts at 40, so the line meets it near the middle.
    const QPoint checkAt[4] = {{PlanLeft + 40, PlanTop + 280}, {PlanLeft + 190, PlanTop + 280},
                               {PlanLeft + 0, PlanTop + 92}, {PlanLeft + 0, PlanTop + 242}};
    for (int n = 0; n < 4; ++n) {
        const QPoint c = AxisGeometry[n].circle + QPoint(PlanLeft, PlanTop);
        // Centres a 32 by 20 edit in the circle: centre (50, 35) becomes (60, 45) in the dialog,
        // so the edit starts at (44, 35). The first name takes five characters, the others have no
        // limit of their own.
        fAxisNames[n] = Edit(this, axisNames[n], n == 0 ? 5 : 0, QRect(c.x() - 16, c.y() - 10, 32, 20));
        fAxisNames[n]->setFrame(false);
        fAxisNames[n]->setAlignment(Qt::AlignCenter);
        fAxisChecks[n] = new QCheckBox(this);
        fAxisChecks[n]->setObjectName(QString::fromLatin1(checkNames[n]));
        fAxisChecks[n]->setGeometry(QRect(checkAt[n], QSize(18, 18)));
        // Captures n by value, since the loop variable is gone when the box is clicked.
        connect(fAxisChecks[n], &QCheckBox::toggled, this, [this, n](bool used) { AxisToggled(n, used); });
    }
    // The arrays serve the loops and the named pointers the rest of the code; both point to the
    // same widgets, so the two must be kept in step.
    KOOR1 = fAxisNames[0];
    KOOR2 = fAxisNames[1];
    KOOR3 = fAxisNames[2];
    KOOR4 = fAxisNames[3];
    KOOR1CHK = fAxisChecks[0];
    KOOR2CHK = fAxisChecks[1];
    KOOR3CHK = fAxisChecks[2];
    KOOR4CHK = fAxisChecks[3];

    // The steel attachment's offsets and the pipe angle.
    ScrollBar1 = new QScrollBar(Qt::Horizontal, this);
    ScrollBar1->setObjectName(QStringLiteral("ScrollBar1"));
    ScrollBar1->setGeometry(PlanLeft, PlanTop + 300, 300, 16);
    ScrollBar2 = new QScrollBar(Qt::Vertical, this);
    ScrollBar2->setObjectName(QStringLiteral("ScrollBar2"));
    ScrollBar2->setGeometry(PlanLeft + 305, PlanTop, 16, 290);
    ScrollBar3 = new QScrollBar(Qt::Vertical, this);
    ScrollBar3->setObjectName(QStringLiteral("ScrollBar3"));
    ScrollBar3->setGeometry(PlanLeft + 340, PlanTop + 20, 16, 250);
    // The range also limits a stored angle: 200 would be set as 180, so Activate reads the value
    // back from the bar.
    ScrollBar3->setRange(0, 180);
    Label(this, QStringLiteral("0 °"), QRect(PlanLeft + 332, PlanTop, 40, 18));
    Label(this, QStringLiteral("180°"), QRect(PlanLeft + 332, PlanTop + 272, 40, 18));
    LineSAcheck = new QCheckBox(QStringLiteral("Show Steel Attachment"), this);
    LineSAcheck->setObjectName(QStringLiteral("LineSAcheck"));
    LineSAcheck->setGeometry(PlanLeft, PlanTop + 322, 220, 20);
    PipeStyle = new QCheckBox(QStringLiteral("Vertical Pipe"), this);
    PipeStyle->setObjectName(QStringLiteral("PipeStyle"));
    PipeStyle->setGeometry(PlanLeft + 230, PlanTop + 322, 140, 20);

    // Distances a..d and x..v, and their feet-inch texts.
    const int dx = 390;
    // The tables here and the pointer assignments below share the order a, b, c, d, x, y, u, v.
    // The widget numbers do not follow it: index 0 is Edit5 and index 4 is Edit1.
    const char *distanceNames[8] = {"Edit5", "Edit6", "Edit7", "Edit8", "Edit1", "Edit2", "Edit3", "Edit4"};
    const char *distanceLabels[8] = {"a =", "b =", "c =", "d =", "x =", "y =", "u =", "v ="};
    const char *feetNames[8] = {"Edit15", "Edit16", "Edit17", "Edit18", "Edit19", "Edit20", "Edit21", "Edit22"};
    const char *feetDefaults[8] = {"a=124'-10,999\"", "b=124'-10,999\"", "c=124'-10,999\"", "d=124'-10,999\"",
                                   "x=124'-10,999\"", "y=124'-10,999\"", "u=124'-10,999\"", "v=124'-10,999\""};
    QLineEdit *distances[8];
    QLineEdit *feet[8];
    for (int i = 0; i < 8; ++i) {
        // Rows are 26 pixels apart, so the last one starts at 192 and ends at 214, just above the
        // label at 222.
        const int y = 10 + 26 * i;
        Label(this, QString::fromLatin1(distanceLabels[i]), QRect(dx, y, 30, 22));
        distances[i] = Edit(this, distanceNames[i], 14, QRect(dx + 30, y, 110, 22));
        feet[i] = Edit(this, feetNames[i], 16, QRect(dx + 150, y, 130, 22));
        feet[i]->setText(QString::fromLatin1(feetDefaults[i]));
    }
    Label(this, QStringLiteral("Alternativ usage for UNC input"), QRect(dx + 150, 222, 220, 18));
    Edit5 = distances[0];
    Edit6 = distances[1];
    Edit7 = distances[2];
    Edit8 = distances[3];
    Edit1 = distances[4];
    Edit2 = distances[5];
    Edit3 = distances[6];
    Edit4 = distances[7];
    // Only a to d are listed; the loop that attaches the length notice goes over this array, so x,
    // y, u and v get none.
    fDistances = {Edit5, Edit6, Edit7, Edit8};
    Edit15 = feet[0];
    Edit16 = feet[1];
    Edit17 = feet[2];
    Edit18 = feet[3];
    Edit19 = feet[4];
    Edit20 = feet[5];
    Edit21 = feet[6];
    Edit22 = feet[7];

    // North arrow, axes cross with the direction names, movement pad.
    const int py = 250;
    Label(this, QStringLiteral("North Direction Arrow"), QRect(dx, py, 125, 18));
    Nord_pfeil = new TPlanPicture(this, [this](QPainter &p) { PaintNorthArrow(p); });
    Nord_pfeil->setObjectName(QStringLiteral("Nord_pfeil"));
    Nord_pfeil->setGeometry(dx, py + 20, 100, 100);
    SpinEdit1 = new QSpinBox(this);
    SpinEdit1->setObjectName(QStringLiteral("SpinEdit1"));
    // Angles beyond a full turn are allowed, because the arrow is drawn with sine and cosine: 370
    // looks like 10. Store limits the number to 16 bits.
    SpinEdit1->setRange(std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
    SpinEdit1->setGeometry(dx, py + 125, 100, 22);
    connect(SpinEdit1, &QSpinBox::valueChanged, Nord_pfeil, qOverload<>(&QWidget::update));

    Label(this, QStringLiteral("Coordinates Axes"), QRect(dx + 135, py, 120, 18));
    KOORKRZ = new TPlanPicture(this, [this](QPainter &p) { PaintAxesCross(p); });
    KOORKRZ->setObjectName(QStringLiteral("KOORKRZ"));
    KOORKRZ->setGeometry(dx + 135, py + 20, 120, 120);
    SpinEdit2 = new QSpinBox(this);
    SpinEdit2->setObjectName(QStringLiteral("SpinEdit2"));
    // The outermost values are wrap positions, one step beyond 0 and 360. Stepping up from 360
    // reaches 450 and stepping down from 0 reaches -90; the handler below sets both back to 0.
    SpinEdit2->setRange(-90, 450);
    SpinEdit2->setSingleStep(90);
    SpinEdit2->setValue(0);
    // Without typing, the user can change the value by steps of 90 alone, which are the
    // orientations the painting and the movement pad know.
    SpinEdit2->findChild<QLineEdit *>()->setReadOnly(true);
    SpinEdit2->setGeometry(dx + 135, py + 145, 120, 22);
    // Lets eventFilter see the focus arriving at this box.
    SpinEdit2->installEventFilter(this);
    Edit9 = Edit(this, "Edit9", 2, QRect(0, 0, 26, 20));
    Edit10 = Edit(this, "Edit10", 2, QRect(0, 0, 26, 20));
    // Needs the cross picture's geometry and both edits, so it has to follow their creation.
    PlaceDirectionNames();
    connect(SpinEdit2, &QSpinBox::valueChanged, this, [this](int value) {
        // setValue(0) enters this handler a second time with 0, and that inner call does the
        // refresh; the outer one has nothing left to do.
        if (value == SpinEdit2->maximum() || value == SpinEdit2->minimum()) {
            SpinEdit2->setValue(0);
            return;
        }
        PlaceDirectionNames();
        KOORKRZ->update();
        // Turning the cross rewrites the movement boxes from K_WEG_X and K_WEG_Y, replacing the
        // stored texts that Activate had put there.
        FillMovementPad();
    });

    Label(this, QStringLiteral("Horizontal Thermal Expansion"), QRect(dx + 300, py, 220, 18));
    Movepad = new TPlanPicture(this, [this](QPainter &p) { PaintMovePad(p); });
    Movepad->setObjectName(QStringLiteral("Movepad"));
    Movepad->setGeometry(dx + 370, py + 40, 100, 100);
    const QPoint pad(dx + 370, py + 40);
    Edit11 = Edit(this, "Edit11", 5, QRect(pad.x() + 25, pad.y() - 24, 50, 20)); // north
    Edit14 = Edit(this, "Edit14", 5, QRect(pad.x() + 25, pad.y() + 104, 50, 20)); // south
    Edit12 = Edit(this, "Edit12", 5, QRect(pad.x() + 104, pad.y() + 40, 50, 20)); // east
    Edit13 = Edit(this, "Edit13", 5, QRect(pad.x() - 54, pad.y() + 40, 50, 20)); // west
    // The user cannot type here; the texts come from FillMovementPad or Activate. Store still
    // saves them, as a disabled edit keeps its text.
    for (QLineEdit *e : {Edit11, Edit12, Edit13, Edit14})
        e->setEnabled(false);
    UnitLabel = Label(this, QString(), QRect(dx + 370, py + 170, 140, 18));
    UnitLabel->setObjectName(QStringLiteral("UnitLabel"));

    Weiter = new QPushButton(QStringLiteral("OK"), this);
    Weiter->setObjectName(QStringLiteral("Weiter"));
    Weiter->setToolTip(LoadResString({65331, "Fertig"}));
    Weiter->setGeometry(PlanLeft, 430, 100, 28);
    BitBtn1 = new QPushButton(QStringLiteral("Cancel"), this);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    BitBtn1->setToolTip(QStringLiteral("Abbruch"));
    BitBtn1->setProperty("ModalResult", 2);
    BitBtn1->setGeometry(PlanLeft + 110, 430, 100, 28);
    // The fields are written before accept, so the caller finds them complete when exec returns.
    connect(Weiter, &QPushButton::clicked, this, [this] {
        Store();
        accept();
    });
    connect(BitBtn1, &QPushButton::clicked, this, &QDialog::reject);

    // Handlers.
    connect(ScrollBar1, &QScrollBar::valueChanged, Image1, qOverload<>(&QWidget::update));
    connect(ScrollBar2, &QScrollBar::valueChanged, Image1, qOverload<>(&QWidget::update));
    // PlanAngle follows the bar at once, while K_ALPHA waits for Store.
    connect(ScrollBar3, &QScrollBar::valueChanged, this, [this](int angle) {
        zapra::sheets::PlanAngle = angle;
        ScrollBar3->setToolTip(QString::number(angle) + QStringLiteral("°"));
        Image1->update();
    });
    // Store has no line for K_RICHTG_KZ, so this handler is where the dialog writes it. The pipe
    // symbol itself reads the check box.
    connect(PipeStyle, &QCheckBox::toggled, this, [this](bool vertical) {
        KFields.K_RICHTG_KZ = vertical ? 2 : 0;
        Image1->update();
    });
    connect(LineSAcheck, &QCheckBox::toggled, this, [this](bool shown) { SteelAttachmentToggled(shown); });
    // Counts characters, the separator included: "1234,56" has seven and brings the notice. The
    // text is left as typed.
    for (QLineEdit *distance : fDistances)
        connect(distance, &QLineEdit::textChanged, this, [this](const QString &text) {
            if (text.size() > 6)
                FormMsgInfoOk(this, LoadResString(MaxSixDigits));
        });

    // On creation: attachment scroll bars at 0 and off; the north arrow of
    // the support; the coordinate cross's names until activation; the
    // movement pad from the movements.
    ScrollBar1->setRange(-70, 70);
    ScrollBar2->setRange(-65, 63);
    ScrollBar1->setValue(0);
    ScrollBar2->setValue(0);
    ScrollBar1->setEnabled(false);
    ScrollBar2->setEnabled(false);
    // A negative direction is not shown; the box keeps its 0, and OK then stores that.
    if (KFields.K_NORD_DIR >= 0)
        SpinEdit1->setValue(KFields.K_NORD_DIR);
    Edit9->setText(KFields.K_KRZ_BEZ_H);
    Edit10->setText(KFields.K_KRZ_BEZ_L);
    // Must be set before FillMovementPad, which formats its values by this unit.
    fImperial = KFields.K_EINH_KZ;
    FillMovementPad();
    // The boxes start unchecked and send no signal for that, so the names are hidden by hand until
    // Activate.
    for (int n = 0; n < 4; ++n)
        AxisToggled(n, false);
}

TFLageplan::~TFLageplan() = default;

// Loads the record at the first show only. A second load would overwrite what the user has entered
// since.
void TFLageplan::showEvent(QShowEvent *event)
{
    TTemplateFormMultiLang::showEvent(event);
    if (!fActivated) {
        fActivated = true;
        Activate();
    }
}

// Copies the record into the controls. The order counts in two places: the orientation is set
// before the movements, and the attachment's state before its positions, because the handlers of
// the first would overwrite the second.
void TFLageplan::Activate()
{
    const TKFields &k = KFields;
    KOOR1->setText(WithoutLeadingBlanks(Text(k.K_ORT_1)));
    KOOR2->setText(WithoutLeadingBlanks(Text(k.K_ORT_2)));
    KOOR3->setText(WithoutLeadingBlanks(Text(k.K_ORT_3)));
    KOOR4->setText(WithoutLeadingBlanks(Text(k.K_ORT_4)));
    {
        // Loading is no typing: the six-digit notice is for the user's edits.
        const QSignalBlocker a(Edit5), b(Edit6), c(Edit7), d(Edit8);
        Edit5->setText(WithoutTrailingBlanks(Text(k.K_OMASS_1)));
        Edit6->setText(WithoutTrailingBlanks(Text(k.K_OMASS_2)));
        Edit7->setText(WithoutTrailingBlanks(Text(k.K_OMASS_3)));
        Edit8->setText(WithoutTrailingBlanks(Text(k.K_OMASS_4)));
    }
    ScrollBar3->setValue(k.K_ALPHA);
    // Set by hand because the bar sends no signal when the value does not change: a stored angle
    // of 0 meets a bar already at 0, and PlanAngle would keep the angle of an earlier dialog.
    zapra::sheets::PlanAngle = ScrollBar3->value();
    ScrollBar3->setToolTip(QString::number(ScrollBar3->value()) + QStringLiteral("°"));
    Edit9->setText(Text(k.K_BESCHRI_1));
    Edit10->setText(Text(k.K_BESCHRI_2));
    Edit1->setText(WithoutTrailingBlanks(Text(k.K_OMASS_X)));
    Edit2->setText(WithoutTrailingBlanks(Text(k.K_OMASS_Y)));
    Edit3->setText(WithoutTrailingBlanks(Text(k.K_OMASS_U)));
    Edit4->setText(WithoutTrailingBlanks(Text(k.K_OMASS_V)));
    Edit15->setText(WithoutTrailingBlanks(Text(k.K_OMASS_A_I)));
    Edit16->setText(WithoutTrailingBlanks(Text(k.K_OMASS_B_I)));
    Edit17->setText(WithoutTrailingBlanks(Text(k.K_OMASS_C_I)));
    Edit18->setText(WithoutTrailingBlanks(Text(k.K_OMASS_D_I)));
    Edit19->setText(WithoutTrailingBlanks(Text(k.K_OMASS_X_I)));
    Edit20->setText(WithoutTrailingBlanks(Text(k.K_OMASS_Y_I)));
    Edit21->setText(WithoutTrailingBlanks(Text(k.K_OMASS_U_I)));
    Edit22->setText(WithoutTrailingBlanks(Text(k.K_OMASS_V_I)));
    if (k.K_KOORAXES_DEF != 0)
        Edit9->setFocus();
    // A changed value runs the handler and so FillMovementPad. The movement texts have to be set
    // after this line or they would be lost.
    SpinEdit2->setValue(k.K_KOORAXES_DEF);
    // The stored movements win over the ones the orientation computed.
    const auto shown = [this](const TFixedChars<5> &field) {
        return MovementShown(NumberOf(Text(field)));
    };
    Edit11->setText(shown(k.K_KOOR_MOV_N));
    Edit12->setText(shown(k.K_KOOR_MOV_E));
    Edit13->setText(shown(k.K_KOOR_MOV_W));
    Edit14->setText(shown(k.K_KOOR_MOV_S));
    // The flags are stored the other way round: false means that the axis is shown. Store negates
    // them again, and both places must agree.
    KOOR1CHK->setChecked(!k.K_SHOW_KOOR_AX1);
    KOOR2CHK->setChecked(!k.K_SHOW_KOOR_AX2);
    KOOR3CHK->setChecked(!k.K_SHOW_KOOR_AX3);
    KOOR4CHK->setChecked(!k.K_SHOW_KOOR_AX4);
    // setChecked sends no signal when the box already has that state, so each name's visibility is
    // set here in either case.
    for (int n = 0; n < 4; ++n)
        AxisToggled(n, fAxisChecks[n]->isChecked());
    LineSAcheck->setChecked(k.K_SHOW_STEEL_ATTA);
    // Must run before the positions are set, since hiding the attachment moves both bars to 0. A
    // disabled bar still takes a value from code, so the stored positions of a hidden attachment
    // are loaded too and survive an OK.
    SteelAttachmentToggled(LineSAcheck->isChecked());
    ScrollBar1->setValue(k.K_ST_ATTA_POS1);
    ScrollBar2->setValue(k.K_ST_ATTA_POS2);
    {
        // Loading the box is no click: K_RICHTG_KZ stays as it is (1 too).
        const QSignalBlocker blocker(PipeStyle);
        PipeStyle->setChecked(k.K_RICHTG_KZ == 2);
    }
    UnitLabel->setText(LoadResString(fImperial ? UnitsInch : UnitsMm));
    Image1->update();
}

// Converts millimetres for display: 50.8 becomes 2 inches with imperial units, otherwise the
// number stays in millimetres without decimals.
QString TFLageplan::MovementShown(double mm) const
{
    if (fImperial)
        return zapra::sheets::SignificantFixedText(mm / 25.4, 3, 2);
    return zapra::FixedPointText(mm, 0, ProgramDecimalSeparator());
}

// Turns a displayed movement back into millimetres for the record: 2 inches becomes 50.8. It
// starts from the displayed text, so the stored value carries the rounding of the display.
QString TFLageplan::MovementStored(const QString &shown) const
{
    if (fImperial)
        return zapra::sheets::SignificantFixedText(NumberOf(shown) * 25.4, 3, 2);
    return shown;
}

// Works from the record's movements, not from the present texts. With K_WEG_X = 12 and K_WEG_Y =
// -5, orientation 0 puts 12 in the north box and 5 in the west box; orientation 90 puts 12 in the
// east box and 5 in the north box.
void TFLageplan::FillMovementPad()
{
    // By the orientation: the boxes a positive X and a positive Y go to, and
    // the boxes the negated values of 0 or less go to.
    QLineEdit *north = Edit11, *east = Edit12, *west = Edit13, *south = Edit14;
    // This assignment is used for 0 and for 360, which have no case of their own.
    QLineEdit *xPositive = north, *xOther = south, *yPositive = east, *yOther = west;
    switch (SpinEdit2->value()) {
    case 90:
        xPositive = east, xOther = west, yPositive = south, yOther = north;
        break;
    case 180:
        xPositive = south, xOther = north, yPositive = west, yOther = east;
        break;
    case 270:
        xPositive = west, xOther = east, yPositive = north, yOther = south;
        break;
    default:
        break;
    }
    // Two of the four boxes get a text, so those of the previous orientation have to be emptied
    // first.
    for (QLineEdit *e : {north, east, west, south})
        e->clear();
    const double x = KFields.K_WEG_X;
    const double y = KFields.K_WEG_Y;
    (x > 0 ? xPositive : xOther)->setText(MovementShown(x > 0 ? x : -x));
    (y > 0 ? yPositive : yOther)->setText(MovementShown(y > 0 ? y : -y));
}

// Moves the two name edits to the free places beside the arrows. The offsets are local to the
// cross picture, but the edits are children of the dialog, so its corner is added: (7, 14) becomes
// (532, 284). The orientations 0, 180 and 360 share the first pair.
void TFLageplan::PlaceDirectionNames()
{
    QPoint first(7, 14), second(90, 92);
    switch (SpinEdit2->value()) {
    case 90:
        first = {86, 10};
        second = {8, 86};
        break;
    case 270:
        first = {87, 14};
        second = {10, 92};
        break;
    default:
        break;
    }
    const QPoint origin = KOORKRZ->geometry().topLeft();
    Edit9->move(origin + first);
    Edit10->move(origin + second);
    Edit9->raise();
    Edit10->raise();
}

// Hides the name but keeps its text, so an unused axis does not lose its name and Store still
// writes it.
void TFLageplan::AxisToggled(int axis, bool used)
{
    fAxisNames[static_cast<std::size_t>(axis)]->setVisible(used);
    Image1->update();
}

// Switching the attachment off returns it to the pipe centre, so it starts from there when it is
// switched on again.
void TFLageplan::SteelAttachmentToggled(bool shown)
{
    if (!shown) {
        ScrollBar1->setValue(0);
        ScrollBar2->setValue(0);
    }
    ScrollBar1->setEnabled(shown);
    ScrollBar2->setEnabled(shown);
    Image1->update();
}

// Watches without consuming: the event is passed on, and the spin box still handles it.
bool TFLageplan::eventFilter(QObject *watched, QEvent *event)
{
    // Entering the orientation moves on to the first direction name.
    if (watched == SpinEdit2 && event->type() == QEvent::FocusIn)
        Edit9->setFocus();
    return TTemplateFormMultiLang::eventFilter(watched, event);
}

// The reverse of Activate; a field added to one belongs in the other. Values go into KFields
// without being checked, and texts are cut to their field's width by Put.
void TFLageplan::Store()
{
    TKFields &k = KFields;
    Put(k.K_ORT_1, KOOR1->text());
    Put(k.K_ORT_2, KOOR2->text());
    Put(k.K_ORT_3, KOOR3->text());
    Put(k.K_ORT_4, KOOR4->text());
    k.K_SHOW_KOOR_AX1 = !KOOR1CHK->isChecked();
    k.K_SHOW_KOOR_AX2 = !KOOR2CHK->isChecked();
    k.K_SHOW_KOOR_AX3 = !KOOR3CHK->isChecked();
    k.K_SHOW_KOOR_AX4 = !KOOR4CHK->isChecked();
    Put(k.K_OMASS_1, Edit5->text());
    Put(k.K_OMASS_2, Edit6->text());
    Put(k.K_OMASS_3, Edit7->text());
    Put(k.K_OMASS_4, Edit8->text());
    Put(k.K_OMASS_X, Edit1->text());
    Put(k.K_OMASS_Y, Edit2->text());
    Put(k.K_OMASS_U, Edit3->text());
    Put(k.K_OMASS_V, Edit4->text());
    Put(k.K_OMASS_A_I, Edit15->text());
    Put(k.K_OMASS_B_I, Edit16->text());
    Put(k.K_OMASS_C_I, Edit17->text());
    Put(k.K_OMASS_D_I, Edit18->text());
    Put(k.K_OMASS_X_I, Edit19->text());
    Put(k.K_OMASS_Y_I, Edit20->text());
    Put(k.K_OMASS_U_I, Edit21->text());
    Put(k.K_OMASS_V_I, Edit22->text());
    k.K_SHOW_STEEL_ATTA = LineSAcheck->isChecked();
    // The ranges of the bars and of SpinEdit2 lie well within 16 bits, so these casts lose
    // nothing.
    k.K_ST_ATTA_POS1 = static_cast<std::int16_t>(ScrollBar1->value());
    k.K_ST_ATTA_POS2 = static_cast<std::int16_t>(ScrollBar2->value());
    k.K_ALPHA = static_cast<std::int16_t>(ScrollBar3->value());
    // SpinEdit1 allows numbers beyond 16 bits; clamping stores 40000 as 32767, where a plain cast
    // would turn it negative.
    k.K_NORD_DIR = static_cast<std::int16_t>(std::clamp<int>(SpinEdit1->value(), std::numeric_limits<std::int16_t>::min(),
                                                             std::numeric_limits<std::int16_t>::max()));
    k.K_KOORAXES_DEF = static_cast<std::int16_t>(SpinEdit2->value());
    Put(k.K_BESCHRI_1, Edit9->text());
    Put(k.K_BESCHRI_2, Edit10->text());
    // With imperial units the boxes show inches, but the fields hold millimetres, so the texts are
    // converted back first.
    Put(k.K_KOOR_MOV_N, MovementStored(Edit11->text()));
    Put(k.K_KOOR_MOV_E, MovementStored(Edit12->text()));
    Put(k.K_KOOR_MOV_W, MovementStored(Edit13->text()));
    Put(k.K_KOOR_MOV_S, MovementStored(Edit14->text()));
}

// ---- pictures

void TFLageplan::PaintPlan(QPainter &painter)
{
    // Keeps the horizontal and vertical lines sharp on whole pixels.
    painter.setRenderHint(QPainter::Antialiasing, false);
    const QPen thin(Qt::black, 1);
    const QPen axis(Qt::black, 2);
    for (int n = 0; n < 4; ++n) {
        const TAxisGeometry &g = AxisGeometry[n];
        // An unused axis is left out with its circle and letter; AxisToggled hides the edit that
        // would lie inside.
        if (!fAxisChecks[static_cast<std::size_t>(n)]->isChecked())
            continue;
        painter.setPen(axis);
        painter.drawLine(g.line);
        painter.setPen(thin);
        painter.setBrush(QColor(235, 235, 235));
        painter.drawEllipse(g.circle, 25, 25);
        // Taken off again so that later shapes are not filled with the circle's grey.
        painter.setBrush(Qt::NoBrush);
        painter.drawText(g.letter, QString(QChar::fromLatin1(g.letterText)));
    }
    painter.setPen(thin);
    // The centre lines cross at (125, 175) and are drawn whichever axes are in use.
    painter.drawLine(20, 175, 230, 175);
    painter.drawLine(125, 70, 125, 275);
    painter.drawLine(50, 75, 200, 75);
    painter.drawLine(25, 100, 25, 250);

    // The inner block destroys the device context before restore runs, so pen, brush or transform
    // changes made through it do not reach the attachment drawing below.
    painter.save();
    {
        zapra::gdi::QPainterDeviceContext dc(painter);
        const double angle = ScrollBar3->value();
        // The centre is passed with its row, 175, before its column, 125.
        zapra::sheets::DrawPipeSymbol(dc, PipeStyle->isChecked(), 175, 125, Cos(angle), Sin(angle),
                                      zapra::sheets::TArcCanvas::PlanDialog);
    }
    painter.restore();

    if (!LineSAcheck->isChecked())
        return;
    // The bars hold offsets from the pipe centre: 10 and -20 put the attachment at (135, 155).
    const int sx = 125 + ScrollBar1->value();
    const int sy = 175 + ScrollBar2->value();
    painter.setPen(QPen(Qt::darkBlue, 1));
    painter.drawLine(sx, 85, sx, 255);
    painter.drawLine(35, sy, 220, sy);
    painter.drawText(sx + 5, sy + 15, QStringLiteral("SA"));
    const auto dimension = [&](QLine line, const char *letter) {
        painter.drawLine(line);
        painter.drawText(line.center() + QPoint(2, -3), QString::fromLatin1(letter));
    };
    // A distance is drawn only together with the axis it starts from. With the first bar at 10, x
    // runs from 50 to 135 and y from 135 to 200, so both together span the axes. The distances u
    // and v do the same vertically.
    if (KOOR1CHK->isChecked())
        dimension(QLine(50, 90, sx, 90), "x");
    if (KOOR2CHK->isChecked())
        dimension(QLine(sx, 90, 200, 90), "y");
    if (KOOR3CHK->isChecked())
        dimension(QLine(40, 100, 40, sy), "u");
    if (KOOR4CHK->isChecked())
        dimension(QLine(40, sy, 40, 250), "v");
}

void TFLageplan::PaintNorthArrow(QPainter &painter)
{
    painter.setPen(QPen(Qt::black, 1));
    painter.drawEllipse(QPoint(50, 50), 50, 50);
    const double beta = SpinEdit1->value();
    // Gives a point on the circle, with 0 at the top and angles running anticlockwise: 0 is (50,
    // 0) and 90 is the left edge.
    const auto at = [](double angle) {
        return QPoint(TruncToInt32(50.0 - 50.0 * Sin(angle)), TruncToInt32(50.0 - 50.0 * Cos(angle)));
    };
    const QPoint tip = at(beta);
    // The arrow is a narrow V whose ends lie 20 degrees apart opposite the tip. At 0 they are (41,
    // 99) and (58, 99).
    painter.drawLine(tip, at(beta + 170.0));
    painter.drawLine(tip, at(beta + 190.0));
}

void TFLageplan::PaintAxesCross(QPainter &painter)
{
    // Draws one right-angled pair of arrows and turns it by the orientation. The first arm points
    // to where FillMovementPad puts a positive K_WEG_X, the second to where it puts a positive
    // K_WEG_Y, so the two methods must change together.
    const int beta = SpinEdit2->value();
    // Each orientation needs its own shift to bring the turned arrows back into the 120 pixel
    // picture. The corner, point (0, 120), lands at (20, 100) for 0, (20, 20) for 90, (100, 20)
    // for 180 and (100, 100) for 270.
    QPoint origin;
    switch (beta) {
    case 0:
    case 360:
        origin = {20, 20};
        break;
    case 90:
        origin = {140, -20};
        break;
    case 180:
        origin = {100, -140};
        break;
    case 270:
        origin = {-20, -100};
        break;
    default:
        // Other values have no shift, so the picture stays white.
        return;
    }
    const double c = Cos(beta);
    const double s = Sin(beta);
    const auto at = [&](double p, double q) {
        // Rounding removes the tiny remainder of the cosine at 90 and 270 degrees, which
        // truncation could turn into a one pixel shift.
        return QPoint(RoundHalfEven(origin.x() + p * c - q * s), RoundHalfEven(q * c + p * s - origin.y()));
    };
    painter.setPen(QPen(Qt::black, 1));
    painter.drawLine(at(0, 120), at(0, 60));
    painter.drawLine(at(0, 60), at(-3, 65));
    painter.drawLine(at(0, 60), at(2, 65));
    painter.drawLine(at(0, 120), at(60, 120));
    painter.drawLine(at(60, 120), at(55, 117));
    painter.drawLine(at(60, 120), at(55, 123));
}

void TFLageplan::PaintMovePad(QPainter &painter)
{
    painter.setPen(QPen(Qt::black, 1));
    const QPoint centre(50, 50);
    struct TArrow
    {
        QPoint tip, head1, head2;
    };
    const TArrow arrows[4] = {{{50, 90}, {45, 85}, {55, 85}},
                              {{90, 50}, {85, 45}, {85, 55}},
                              {{50, 10}, {45, 15}, {55, 15}},
                              {{10, 50}, {15, 45}, {15, 55}}};
    // The arrows do not depend on any control; the numbers beside them are separate edits placed
    // around the picture.
    for (const TArrow &a : arrows) {
        painter.drawLine(centre, a.tip);
        painter.drawLine(a.tip, a.head1);
        painter.drawLine(a.tip, a.head2);
    }
}

#include "moc_Lageplan.cpp"
