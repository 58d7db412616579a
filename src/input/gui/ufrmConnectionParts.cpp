/*
 * Implements the part frames for the top connection, the bottom connection and the product
 * supplement of a support. Each frame translates between a picture list and a settings record: the
 * position in the list selects a code or template, which is stored in the dictionary under the
 * frame's field name or broadcast on a change. Loading goes the other way, and a record of the
 * wrong type is traced and leaves the frame as it was. Lists and code tables are matched by
 * position, so their orders must agree. The supplement sits inside each bottom connection and
 * shows or hides itself by the part number broadcast there.
 */
#include "input/gui/ufrmConnectionParts.h"

#include "TRAVIK_PACKAGE/mmUncEdit.h"
#include "TRAVIK_PACKAGE/uTravikImageComboBox.h"
#include "common/ZA_MsgDlgBoxs.h"
#include "common/btlname_rc.h"
#include "data/catalogue/uCatalogueTable.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

QVBoxLayout *PartFrameLayout(QWidget *frame)
{
    auto *layout = new QVBoxLayout(frame);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    // Keeps the groups at the top when the frame is given more height than it needs.
    layout->setAlignment(Qt::AlignTop);
    return layout;
}

/// The captions of the top connections: a code c makes the calculation take
/// a part of type c x 10 (75 the weld-on clevis plate 750...), so the item
/// carries that part's name, the one the parts list shows.
QStringList TopConnectionNames(std::span<const std::int32_t> codes)
{
    // One name per code in the same order, so that an item index is also the index of its code.
    QStringList names;
    for (const std::int32_t code : codes)
        names << ProductTypeNameOnScreen(code * 10);
    return names;
}

QStringList PictureNames(const char *prefix, std::span<const std::int32_t> codes)
{
    QStringList names;
    // Prefix "TOPCON_" and code 75 give the resource name "TOPCON_75".
    for (const std::int32_t code : codes)
        names << QString::fromLatin1(prefix) + QString::number(code);
    return names;
}

/// A text the way the database compares it: trailing blanks do not count.
QString RightTrimmedText(const QString &text)
{
    // Only blanks at the end are dropped: "HEB  " becomes "HEB", while a leading blank still makes
    // a difference.
    qsizetype end = text.size();
    while (end > 0 && text.at(end - 1) == u' ')
        --end;
    return text.left(end);
}

/// The steel-profile rows of the text table held in memory. Series and
/// height are compared as typed values; nothing is ever made filter text,
/// and no filter is left on a table.
struct TProfileRows
{
    // Declared first because the column numbers below are read from it, and members are
    // initialised in the order of declaration. Holding the shared pointer keeps the table alive
    // during a scan.
    std::shared_ptr<const zapra::data::TCatalogueTable> table = zapra::data::CatalogueTable(QStringLiteral("TXTTAB"));
    int kind = table->Column(QStringLiteral("TXT_KZ"));
    int series = table->Column(QStringLiteral("TXT_TEXT"));
    int height = table->Column(QStringLiteral("TXT_PRF_HOEHE"));
    int name = table->Column(QStringLiteral("TXT_PRF_NAME"));

    bool IsSeries(int row, const QString &wanted) const
    {
        // Two conditions make a profile row: the kind is PRF and the series is not null. The null
        // test keeps a missing series from being compared as if it were text.
        return RightTrimmedText(table->AsString(row, kind)) == QLatin1String("PRF") && !table->IsNull(row, series) &&
               RightTrimmedText(table->AsString(row, series)) == RightTrimmedText(wanted);
    }
};

/// The integer of a text; 0 when it is none.
std::int32_t IntegerOrZero(const QString &text)
{
    // A number too large for an int fails the conversion as well and gives 0.
    bool ok = false;
    const int value = text.trimmed().toInt(&ok);
    return ok ? value : 0;
}

void TraceWrongType(const QObject *frame, const char *className, const char *expected)
{
    // Writes a trace line only. The callers return right after it, which leaves the values shown
    // untouched.
    FrameTrace(QStringLiteral("%1.%2.SetEditValues: Datatype not of type %3!")
                   .arg(frame->objectName(), QLatin1String(className), QLatin1String(expected)));
}

} // namespace

std::int32_t LeadingInteger(const TsettingsRecord &record)
{
    // Every bottom connection record starts its value with the part number,
    // as a plain integer record does.
    std::int32_t value = 0;
    // Copies the bytes as they are, without looking at DataType, so one function serves the plain
    // integer and the structured bottom connection records.
    std::memcpy(&value, &record.IntValue, sizeof value);
    return value;
}

QStringList ProfileHeightTexts(const QString &series)
{
    QStringList heights;
    if (series.isEmpty())
        return heights;
    // The heights appear in the order of the table rows; nothing sorts them or removes duplicates.
    // Rows without a height are skipped.
    const TProfileRows rows;
    for (int row = 0; row < rows.table->RowCount(); ++row)
        if (rows.IsSeries(row, series) && !rows.table->IsNull(row, rows.height))
            heights << QString::number(rows.table->AsInteger(row, rows.height));
    return heights;
}

QString ProfileNameOf(const QString &series, const QString &heightText)
{
    // The height is compared as a number, so " 200 " finds the same row as "200". Text that is no
    // number gives an empty name before the table is touched.
    bool ok = false;
    const int height = heightText.trimmed().toInt(&ok);
    if (!ok || series.isEmpty())
        return {};
    const TProfileRows rows;
    // The first row matching both series and height wins; without a match the name stays empty.
    for (int row = 0; row < rows.table->RowCount(); ++row)
        if (rows.IsSeries(row, series) && !rows.table->IsNull(row, rows.height) &&
            rows.table->AsInteger(row, rows.height) == height)
            return rows.table->AsString(row, rows.name).trimmed();
    return {};
}

/// The top connection code of a support that has none chosen yet.
constexpr std::int32_t NoTopConnectionYet = 0;

std::int32_t CodeOfItem(std::span<const std::int32_t> codes, int index)
{
    // A list without a selection reports -1, which ends here as NoCodeSelected instead of an
    // access outside the table.
    if (index < 0 || index >= static_cast<int>(codes.size()))
        return NoCodeSelected;
    return codes[static_cast<std::size_t>(index)];
}

int ItemOfCode(std::span<const std::int32_t> codes, std::int32_t code)
{
    // The reverse of CodeOfItem: in {75, 73, 78} the code 78 is item 2, and item 2 gives 78 again.
    // An unknown code gives -1, which a combo box takes as no selection.
    const auto found = std::find(codes.begin(), codes.end(), code);
    return found == codes.end() ? -1 : static_cast<int>(found - codes.begin());
}

bool IsVisibleWithParents(const QWidget *widget)
{
    // Asks whether the widget or a parent was hidden, not whether it is on screen. A frame in a
    // window not shown yet therefore counts as visible, which isVisible() would deny, and its
    // values can be collected before the form appears.
    for (const QWidget *w = widget; w != nullptr; w = w->parentWidget()) {
        // The walk ends at the window. A hidden window does not make its contents count as hidden;
        // its own state matters only when it is the widget asked about.
        if (w->isWindow())
            return w == widget ? !w->isHidden() : true;
        if (w->isHidden())
            return false;
    }
    return true;
}

QGroupBox *AddGroup(QWidget *frame, const char *name, const QString &title)
{
    auto *group = new QGroupBox(title, frame);
    group->setObjectName(QString::fromLatin1(name));
    auto *layout = new QVBoxLayout(group);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->setSpacing(2);
    // Groups appear in the order they are added. A frame without a box layout still becomes the
    // parent, but the group is not positioned.
    if (auto *frameLayout = qobject_cast<QBoxLayout *>(frame->layout()))
        frameLayout->addWidget(group);
    return group;
}

TTravikImageComboBox *MakePictureCombo(QWidget *owner, QGroupBox *group, const char *name, const QStringList &items,
                                       const QStringList &pictures)
{
    // Items and pictures are parallel lists, entry by entry. Callers set OnChange after this
    // returns, so filling the list cannot trigger their handlers.
    auto *combo = new TTravikImageComboBox(owner);
    combo->setObjectName(QString::fromLatin1(name));
    combo->addItems(items);
    combo->SetPictureResourceNames(pictures);
    // Filling an empty combo box selects its first item; this takes the selection back, so the
    // frame starts undecided until Init or loaded values choose.
    combo->setCurrentIndex(-1);
    // Adding the combo box to the layout also makes the group its parent, in place of the owner
    // passed to the constructor.
    if (group != nullptr)
        group->layout()->addWidget(combo);
    return combo;
}

// ---------------------------------------------------------------- base plate and brackets

TfrmBasePlate_Brackets::TfrmBasePlate_Brackets(QWidget *owner) : TfrmCustomEdit(owner)
{
    SetFieldName(GUI_TOP_CON.toString());
    PartFrameLayout(this);
    GroupBox1 = AddGroup(this, "GroupBox1", QStringLiteral("Top connection"));
    TravikImageComboBox1 = MakePictureCombo(
        this, GroupBox1, "TravikImageComboBox1",
        {QStringLiteral("Hanger with base plate / brackets"), QStringLiteral("Hanger without base plate / brackets")},
        PictureNames("TOPCON_", Codes));
    // The record is built when the change happens, so listeners receive the same content that a
    // later collection would store.
    TravikImageComboBox1->OnChange = [this](QObject *) { BroadcastSettingChanged(this, FieldName(), TopConRecord()); };
}

TsettingsRecord TfrmBasePlate_Brackets::TopConRecord() const
{
    // With nothing selected the record carries NoCodeSelected as its part.
    return MakeTopConSetting(CodeOfItem(Codes, TravikImageComboBox1->ItemIndex()));
}

void TfrmBasePlate_Brackets::Init()
{
    TravikImageComboBox1->SetItemIndex(0);
}

void TfrmBasePlate_Brackets::GetEditValues(TSettingsDictionary &dictionary)
{
    TfrmCustomEdit::GetEditValues(dictionary);
    SetDictValuePair(dictionary, FieldName(), TopConRecord());
}

void TfrmBasePlate_Brackets::SetEditValues(const TSettingsDictionary &dictionary)
{
    TfrmCustomEdit::SetEditValues(dictionary);
    TsettingsRecord record = ZeroSettingsRecord();
    GetDictValuePair(dictionary, FieldName(), record);
    if (record.DataType != dtTopCon) {
        TraceWrongType(this, "TfrmBasePlate_Brackets", "dtTopCon");
        return;
    }
    // Code 0: a new support has no top connection yet; the item shown
    // stays (the first after Init) instead of an empty list storing -100.
    if (record.TopCon.ConPart == NoTopConnectionYet)
        return;
    // A code that is not in this list clears the selection instead of keeping the earlier item.
    TravikImageComboBox1->SetItemIndex(ItemOfCode(Codes, record.TopCon.ConPart));
}

// ---------------------------------------------------------------- top connection with beam

TfrmTopConBase::TfrmTopConBase(QWidget *owner, std::vector<std::int32_t> codes, bool cantilever,
                               const char *beamGroupName)
    : TfrmCustomEdit(owner), fCodes(std::move(codes)), fCantilever(cantilever)
{
    SetFieldName(GUI_TOP_CON.toString());
    PartFrameLayout(this);
    GroupBox1 = AddGroup(this, "GroupBox1", QStringLiteral("Top connection"));
    // Uses the member and not the parameter, whose contents were moved into the member before this
    // body runs.
    cbTopConPart = MakePictureCombo(this, GroupBox1, "cbTopConPart", TopConnectionNames(fCodes), PictureNames("TOPCON_", fCodes));
    // A change here only adapts the visible controls; unlike the base plate frame, nothing is
    // broadcast. The chosen part leaves the frame through GetEditValues.
    cbTopConPart->OnChange = [this](QObject *) { ShowBeamControls(); };

    BeamGroup = AddGroup(this, beamGroupName, QStringLiteral("Clamp for beam:"));
    auto *grid = new QGridLayout;
    grid->setContentsMargins(0, 0, 0, 0);
    // The cast holds because AddGroup gives each group a QVBoxLayout.
    static_cast<QVBoxLayout *>(BeamGroup->layout())->addLayout(grid);
    cbProfilTyp = new QComboBox(BeamGroup);
    cbProfilTyp->setObjectName(QStringLiteral("cbProfilTyp"));
    cbProfilTyp->addItems({QStringLiteral("I"), QStringLiteral("HEB"), QStringLiteral("IPE"), QStringLiteral("HEA"),
                           QStringLiteral("HEM")});
    // No series is selected at the start, so that even picking the first one is a change and fills
    // the heights.
    cbProfilTyp->setCurrentIndex(-1);
    cbProfileHeight = new QComboBox(BeamGroup);
    cbProfileHeight->setObjectName(QStringLiteral("cbProfileHeight"));
    edProfil_Name = new QLineEdit(BeamGroup);
    edProfil_Name->setObjectName(QStringLiteral("edProfil_Name"));
    edProfil_Name->setReadOnly(true);
    edProfil_Name->clear();
    grid->addWidget(cbProfilTyp, 0, 0);
    grid->addWidget(cbProfileHeight, 0, 1);
    grid->addWidget(edProfil_Name, 0, 2);
    // The three length controls exist only in frames with a cantilever, so code that touches them
    // must test fCantilever first.
    if (fCantilever) {
        lblCantLength = new QLabel(QStringLiteral("L ="), BeamGroup);
        lblCantLength->setObjectName(QStringLiteral("lblCantLength"));
        edCantLength = new TmmUncEdit(BeamGroup);
        edCantLength->setObjectName(QStringLiteral("edCantLength"));
        lblCantLengthUnit = new QLabel(QStringLiteral("[ mm ]"), BeamGroup);
        lblCantLengthUnit->setObjectName(QStringLiteral("lblCantLengthUnit"));
        edCantLength->BeginLoading();
        edCantLength->SetMmPrec(0);
        edCantLength->SetInchPrec(3);
        edCantLength->SetMMMax(251);
        edCantLength->SetInchMax(10);
        edCantLength->SetUnitLabel(lblCantLengthUnit);
        edCantLength->Loaded();
        edCantLength->SetMM(0);
        grid->addWidget(lblCantLength, 1, 0, Qt::AlignRight);
        grid->addWidget(edCantLength, 1, 1);
        grid->addWidget(lblCantLengthUnit, 1, 2);
        for (QWidget *w : {static_cast<QWidget *>(lblCantLength), static_cast<QWidget *>(edCantLength),
                           static_cast<QWidget *>(lblCantLengthUnit)})
            w->hide();
    }
    // Hidden until an item that needs a beam is chosen.
    BeamGroup->hide();

    // Connected after the lists were set up, so construction does not run the handler. A new
    // series refills the heights and takes the first one. The final call is needed when the series
    // has no heights: then no height change occurs and the old profile name would remain.
    connect(cbProfilTyp, &QComboBox::currentIndexChanged, this, [this] {
        FillProfileHeights();
        if (cbProfileHeight->count() > 0)
            cbProfileHeight->setCurrentIndex(0);
        Set_ProfileName();
    });
    connect(cbProfileHeight, &QComboBox::currentIndexChanged, this, [this] { Set_ProfileName(); });
}

bool TfrmTopConBase::IsBeamItem() const
{
    const std::int32_t code = CodeOfItem(fCodes, cbTopConPart->ItemIndex());
    // 78 needs beam data in every variant, 76 only where the frame offers a cantilever. With code
    // 75 the beam group stays hidden.
    return code == 78 || (fCantilever && code == 76);
}

bool TfrmTopConBase::IsCantileverItem() const
{
    return fCantilever && CodeOfItem(fCodes, cbTopConPart->ItemIndex()) == 76;
}

void TfrmTopConBase::ShowBeamControls()
{
    const bool cantilever = IsCantileverItem();
    // The length line follows the cantilever item alone, while the group around it is shown for
    // both beam items.
    if (fCantilever)
        for (QWidget *w : {static_cast<QWidget *>(lblCantLength), static_cast<QWidget *>(edCantLength),
                           static_cast<QWidget *>(lblCantLengthUnit)})
            w->setVisible(cantilever);
    BeamGroup->setVisible(IsBeamItem());
}

void TfrmTopConBase::FillProfileHeights()
{
    // Clearing and refilling would otherwise raise index changes and look up profile names for a
    // half-filled list. The list is left without a selection, and the caller decides which height
    // to take.
    const QSignalBlocker block(cbProfileHeight);
    cbProfileHeight->clear();
    cbProfileHeight->addItems(ProfileHeightTexts(cbProfilTyp->currentText()));
    cbProfileHeight->setCurrentIndex(-1);
}

void TfrmTopConBase::Set_ProfileName()
{
    // A list with heights but no selection also ends with an empty name, because its current text
    // is empty.
    if (cbProfileHeight->count() == 0)
        edProfil_Name->clear();
    else
        edProfil_Name->setText(ProfileNameOf(cbProfilTyp->currentText(), cbProfileHeight->currentText()));
}

void TfrmTopConBase::Init()
{
    cbTopConPart->SetItemIndex(0);
}

void TfrmTopConBase::GetEditValues(TSettingsDictionary &dictionary)
{
    TfrmCustomEdit::GetEditValues(dictionary);
    const std::int32_t code = CodeOfItem(fCodes, cbTopConPart->ItemIndex());
    TsettingsRecord record;
    // The cantilever has to be tested first: code 76 is a beam item too, and the second branch
    // would drop its length.
    if (IsCantileverItem()) {
        // Series "HEB", height "200" and a length of 120.7 mm are stored as HEB, 200 and 120: the
        // length is cut off, not rounded. The series is limited to ten characters, and a height
        // not chosen is stored as 0.
        record = MakeTopConSetting(code, cbProfilTyp->currentText().left(10), IntegerOrZero(cbProfileHeight->currentText()),
                                   static_cast<std::int32_t>(std::trunc(edCantLength->MM())));
    } else if (IsBeamItem()) {
        record = MakeTopConSetting(code, cbProfilTyp->currentText().left(10), IntegerOrZero(cbProfileHeight->currentText()));
    } else {
        record = MakeTopConSetting(code);
    }
    SetDictValuePair(dictionary, FieldName(), record);
}

void TfrmTopConBase::SetEditValues(const TSettingsDictionary &dictionary)
{
    TfrmCustomEdit::SetEditValues(dictionary);
    TsettingsRecord record = ZeroSettingsRecord();
    GetDictValuePair(dictionary, FieldName(), record);
    if (record.DataType != dtTopCon) {
        TraceWrongType(this, "TfrmTopConBase", "dtTopCon");
        return;
    }
    const TTopConRecord &topCon = record.TopCon;
    if (topCon.ConPart == NoTopConnectionYet)
        return; // a new support: the item shown stays
    cbTopConPart->SetItemIndex(ItemOfCode(fCodes, topCon.ConPart));
    // Brings the beam group and the length line into step with the item just set, before their
    // values are filled in.
    ShowBeamControls();
    {
        // With the signal let through, the handler would select the first height of the series.
        // The signal is held back, and the heights are filled and chosen step by step below.
        const QSignalBlocker block(cbProfilTyp);
        cbProfilTyp->setCurrentIndex(cbProfilTyp->findText(FixedCharsText(topCon.BeamType)));
    }
    FillProfileHeights();
    // A stored height that the series does not offer leaves the list without a selection, and the
    // profile name then becomes empty.
    const int heightItem = cbProfileHeight->findText(QString::number(topCon.BeamHeight));
    if (heightItem >= 0) {
        const QSignalBlocker block(cbProfileHeight);
        cbProfileHeight->setCurrentIndex(heightItem);
    }
    // Called by hand, since the signals that normally refresh the name were blocked above.
    Set_ProfileName();
    if (fCantilever)
        edCantLength->SetMM(topCon.CantileverLength);
}

// The order of the codes is the order of the items, and Init selects the first, here 75. This is
// the variant with the cantilever part 76 and its length field.
TfrmTopConAll::TfrmTopConAll(QWidget *owner) : TfrmTopConBase(owner, {75, 73, 78, 76, 74, 61, 60, 63}, true, "gbBeamType")
{
}

// Without 76 and 74, so the frame needs no length field and passes false for the cantilever.
TfrmTopConPartStd::TfrmTopConPartStd(QWidget *owner) : TfrmTopConPartStd(owner, {75, 73, 78, 61, 60, 63}) {}

TfrmTopConPartStd::TfrmTopConPartStd(QWidget *owner, std::vector<std::int32_t> codes)
    : TfrmTopConBase(owner, std::move(codes), false, "gbBeamClamp")
{
}

// The standard list without its last entry, 63. Loading a record with code 63 into this frame
// therefore shows no selection.
TfrmTopConPartStd_II::TfrmTopConPartStd_II(QWidget *owner) : TfrmTopConPartStd(owner, {75, 73, 78, 61, 60}) {}

// ---------------------------------------------------------------- bottom connection

TfrmBottomCon::TfrmBottomCon(QWidget *owner, const QStringList &items, const QStringList &pictures)
    : TfrmCustomEdit(owner)
{
    PartFrameLayout(this);
    GroupBox1 = AddGroup(this, "GroupBox1", QStringLiteral("Bottom connection"));
    TravikImageComboBox1 = MakePictureCombo(this, GroupBox1, "TravikImageComboBox1", items, pictures);
    // ComboChanged is resolved when the user changes the item, long after construction, so the
    // version of the derived class runs.
    TravikImageComboBox1->OnChange = [this](QObject *) { ComboChanged(); };
    // Being a child, the supplement is hidden along with this frame, and its value is then not
    // collected.
    frmInlayTamberin1 = new TfrmInlayTamberin(this);
    frmInlayTamberin1->setObjectName(QStringLiteral("frmInlayTamberin1"));
    layout()->addWidget(frmInlayTamberin1);
}

void TfrmBottomCon::Init()
{
    // The supplement below keeps its choice.
    TravikImageComboBox1->SetItemIndex(0);
}

namespace {

QStringList HorizontalBottomItems()
{
    // Ten texts: three here, four from the loop and three after it. They must follow the order of
    // Codes, because the chosen position is turned into a code by index alone. The codes go to
    // ProductTypeNameOnScreen as they are, not times ten as for the top connections.
    QStringList items = {QStringLiteral("Standard pipe clamp"), QStringLiteral("Welded lugs on straight pipe"),
                         QStringLiteral("Welded lugs on elbows")};
    for (const std::int32_t code : {60, 61, 74, 63})
        items << ProductTypeNameOnScreen(code);
    items << QStringLiteral("Pipe saddle") << ProductTypeNameOnScreen(73) << ProductTypeNameOnScreen(75);
    return items;
}

QStringList VerticalBottomItems()
{
    QStringList items = {QStringLiteral("Riser clamp with lugs"), QStringLiteral("Riser clamp, heavy")};
    for (const std::int32_t code : {60, 61, 74, 63})
        items << ProductTypeNameOnScreen(code);
    // The list ends with an item without text, which makes ten entries here too.
    items << QStringLiteral("Pipe saddle") << ProductTypeNameOnScreen(73) << ProductTypeNameOnScreen(75) << QString();
    return items;
}

} // namespace

TfrmBottomConHori::TfrmBottomConHori(QWidget *owner)
    : TfrmBottomCon(owner, HorizontalBottomItems(), PictureNames("BOTTOM_", Codes))
{
    SetFieldName(GUI_BOTTOM_CON_HORI.toString());
}

std::int32_t TfrmBottomConHori::Code() const
{
    return CodeOfItem(Codes, TravikImageComboBox1->ItemIndex());
}

void TfrmBottomConHori::ComboChanged()
{
    // Listeners receive the T49 form of the record. Its value also begins with the part number,
    // which is all that the supplement reads from it.
    BroadcastSettingChanged(this, FieldName(), MakeBottomConHoriT49Setting(Code()));
}

void TfrmBottomConHori::GetEditValues(TSettingsDictionary &dictionary)
{
    TfrmCustomEdit::GetEditValues(dictionary);
    SetDictValuePair(dictionary, FieldName(), MakeIntegerSetting(Code()));
}

void TfrmBottomConHori::SetEditValues(const TSettingsDictionary &dictionary)
{
    TfrmCustomEdit::SetEditValues(dictionary);
    TsettingsRecord record = ZeroSettingsRecord();
    GetDictValuePair(dictionary, FieldName(), record);
    if (record.DataType != dtBottomConHori) {
        TraceWrongType(this, "TfrmBottomConHori", "dtBottomConHori");
        return;
    }
    // A part that the list does not offer clears the selection.
    TravikImageComboBox1->SetItemIndex(ItemOfCode(Codes, record.BottomConHori.ConPart));
}

TfrmBottomConVert::TfrmBottomConVert(QWidget *owner)
    : TfrmBottomCon(owner, VerticalBottomItems(), PictureNames("BOTTOM_", Codes))
{
    SetFieldName(GUI_BOTTOM_CON_VERT.toString());
}

std::int32_t TfrmBottomConVert::Code() const
{
    return CodeOfItem(Codes, TravikImageComboBox1->ItemIndex());
}

void TfrmBottomConVert::ComboChanged()
{
    // Sent as a plain integer record; the supplement finds the part number at the same place as in
    // the structured records.
    BroadcastSettingChanged(this, FieldName(), MakeIntegerSetting(Code()));
}

void TfrmBottomConVert::GetEditValues(TSettingsDictionary &dictionary)
{
    TfrmCustomEdit::GetEditValues(dictionary);
    SetDictValuePair(dictionary, FieldName(), MakeIntegerSetting(Code()));
}

void TfrmBottomConVert::SetEditValues(const TSettingsDictionary &dictionary)
{
    TfrmCustomEdit::SetEditValues(dictionary);
    TsettingsRecord record = ZeroSettingsRecord();
    GetDictValuePair(dictionary, FieldName(), record);
    if (record.DataType != dtBottomConHoriVert) {
        TraceWrongType(this, "TfrmBottomConVert", "dtBottomConHoriVert");
        return;
    }
    TravikImageComboBox1->SetItemIndex(ItemOfCode(Codes, record.BottomConVert.ConPart));
}

// ---------------------------------------------------------------- clamp base without plate choice

TClampBaseTemplateRow TemplateRowOf(std::span<const TClampBaseTemplateRow> table, int itemIndex)
{
    // No selection gives a row without a part number and with both flags off, so callers can fill
    // a record without a test of their own.
    if (itemIndex < 0 || itemIndex >= static_cast<int>(table.size()))
        return {NoCodeSelected, false, false, TClampBaseType::Normal};
    return table[static_cast<std::size_t>(itemIndex)];
}

int FindTemplateRow(std::span<const TClampBaseTemplateRow> table, const TBottomConHoriT49Record &record)
{
    for (std::size_t i = 0; i < table.size(); ++i) {
        const TClampBaseTemplateRow &t = table[i];
        // All four fields must agree: a record with the right part number but a different guide or
        // lift-off flag is a different template. The first such row wins.
        if (t.ConPart == record.ConPart && t.IsGuide == record.IsGuide && t.IsLiftOff == record.IsLiftOff &&
            t.BaseType == record.BaseType)
            return static_cast<int>(i);
    }
    return -1;
}

namespace {

// The first three entries form the short list a new frame shows, the whole list belongs to frames
// that call ListAllTemplates. The position is the template number, so entries must not be
// reordered without the template table and the pictures.
const QStringList ClampBaseItems = {
    QStringLiteral("Clamp base"),
    QStringLiteral("Welded pipe shoe"),
    QStringLiteral("Without pipe connection part"),
    QStringLiteral("Clamp base, 2-way at right angle"),
    QStringLiteral("Clamp base, 2-way parallel"),
    QStringLiteral("Clamp base, triple-way"),
    QStringLiteral("Clamp base, quadruple-way"),
};
const QStringList ClampBasePictures = {QStringLiteral("CLAMPBASE_0"), QStringLiteral("CLAMPBASE_1"),
                                       QStringLiteral("CLAMPBASE_2"), QStringLiteral("CLAMPBASE_3"),
                                       QStringLiteral("CLAMPBASE_4"), QStringLiteral("CLAMPBASE_5"),
                                       QStringLiteral("CLAMPBASE_6")};

} // namespace

TfrmClampBaseOnly::TfrmClampBaseOnly(QWidget *owner)
    : TfrmBottomCon(owner, ClampBaseItems.mid(0, 3), ClampBasePictures.mid(0, 3))
{
    // Stored under a key of its own, so it does not mix with the value of TfrmBottomConHori.
    SetFieldName(GUI_BOTTOM_CON_HORI_T49.toString());
}

void TfrmClampBaseOnly::ListAllTemplates()
{
    // Clearing the list loses the selection, so it is remembered first. The number keeps its
    // meaning because the long list begins with the same three items; the blocked signals keep the
    // refill from looking like a choice by the user.
    const int current = TravikImageComboBox1->ItemIndex();
    const QSignalBlocker block(TravikImageComboBox1);
    TravikImageComboBox1->clear();
    TravikImageComboBox1->addItems(ClampBaseItems);
    TravikImageComboBox1->SetPictureResourceNames(ClampBasePictures);
    TravikImageComboBox1->setCurrentIndex(current);
}

TsettingsRecord TfrmClampBaseOnly::GetClampBaseRecord() const
{
    // The item position stands for four values at once: part number, guide flag, lift-off flag and
    // base type. Both the broadcast and the collection use this method, so they cannot differ.
    const TClampBaseTemplateRow t = ClampBaseTemplate(TravikImageComboBox1->ItemIndex());
    TsettingsRecord record = ZeroSettingsRecord();
    record.DataType = dtBottomConHoriT49;
    record.BottomConHoriT49.ConPart = t.ConPart;
    record.BottomConHoriT49.IsGuide = t.IsGuide;
    record.BottomConHoriT49.IsLiftOff = t.IsLiftOff;
    record.BottomConHoriT49.BaseType = t.BaseType;
    return record;
}

void TfrmClampBaseOnly::ComboChanged()
{
    BroadcastSettingChanged(this, FieldName(), GetClampBaseRecord());
}

void TfrmClampBaseOnly::GetEditValues(TSettingsDictionary &dictionary)
{
    TfrmCustomEdit::GetEditValues(dictionary);
    SetDictValuePair(dictionary, FieldName(), GetClampBaseRecord());
}

void TfrmClampBaseOnly::SetEditValues(const TSettingsDictionary &dictionary)
{
    TfrmCustomEdit::SetEditValues(dictionary);
    TsettingsRecord record = ZeroSettingsRecord();
    GetDictValuePair(dictionary, FieldName(), record);
    if (record.DataType != dtBottomConHoriT49) {
        TraceWrongType(this, "TfrmClampBaseOnly", "dtBottomConHoriT49");
        return;
    }
    // The search covers the whole template table, whichever list is shown. Template 5 is item 5 in
    // the list of seven, but lies outside the short list of three and clears the selection there.
    const int item = FindClampBaseTemplate(record.BottomConHoriT49);
    // An item the list does not hold is no selection.
    TravikImageComboBox1->SetItemIndex(item < TravikImageComboBox1->count() ? item : -1);
}

// ---------------------------------------------------------------- product supplement

TfrmInlayTamberin::TfrmInlayTamberin(QWidget *owner) : TfrmCustomEdit(owner)
{
    SetFieldName(GUI_InlayTamberin.toString());
    PartFrameLayout(this);
    GroupBox1 = AddGroup(this, "GroupBox1", QStringLiteral("Product supplements for pipe clamps and clamp bases"));
    cbInlayTambrin = new QComboBox(GroupBox1);
    cbInlayTambrin->setObjectName(QStringLiteral("cbInlayTambrin"));
    cbInlayTambrin->addItems({QStringLiteral("Standard"), QStringLiteral("Stainless steel Inlay plates"),
                              QStringLiteral("Anti-corrosion separating tape")});
    // Begins with "Standard" and not without a selection, so a collection before any choice stores
    // 0.
    cbInlayTambrin->setCurrentIndex(0);
    GroupBox1->layout()->addWidget(cbInlayTambrin);
    // activated is raised when the user picks an item, not when the program sets one, so loading
    // values neither warns nor broadcasts.
    connect(cbInlayTambrin, &QComboBox::activated, this, [this] {
        try {
            // Checked before the choice is sent on. The warning does not undo the choice, and the
            // broadcast follows it. An exception is shown as a message here because it must not
            // escape into the Qt event loop.
            CheckTapeTemperature();
            BroadcastSettingChanged(this, FieldName(), MakeIntegerSetting(cbInlayTambrin->currentIndex()));
        } catch (const std::exception &e) {
            ShowProgramMessage(this, QString::fromUtf8(e.what()), mtError, mbOKOnly, false);
        }
    });
}

void TfrmInlayTamberin::SettingChanged(const QString &valueName, TsettingsRecord record)
{
    TfrmCustomEdit::SettingChanged(valueName, record);
    if (valueName == GUI_BOTTOM_CON_HORI || valueName == GUI_BOTTOM_CON_HORI_T49 || valueName == GUI_BOTTOM_CON_VERT) {
        // The listed part numbers show the supplement, any other number hides it: 36 shows it, 60
        // does not. Hiding has an effect on the data too, since GetEditValues skips a hidden
        // supplement. A new part that takes a supplement has to be added here.
        switch (LeadingInteger(record)) {
        case 36: case 37: case 42: case 43: case 44: case 45: case 46: case 48: case 49:
            setVisible(true);
            break;
        default:
            setVisible(false);
            break;
        }
    } else if (valueName == GUI_PIPE_TEMP && record.DataType == dtTemperature) {
        // Remembered, so that choosing the tape later is checked against the last temperature
        // received. The check right below covers the other order, a temperature rising while the
        // tape is already chosen.
        fPipeTemperatureCelsius = record.TempValue.CelsiusValue;
        CheckTapeTemperature();
    }
}

void TfrmInlayTamberin::CheckTapeTemperature()
{
    // Item 2 is the separating tape. The limit itself is allowed: 210 gives no warning, 210.5
    // does.
    if (fPipeTemperatureCelsius > 210 && cbInlayTambrin->currentIndex() == 2)
        MsgWarningOk(LoadResString(STapeTemperatureExceeded));
}

void TfrmInlayTamberin::GetEditValues(TSettingsDictionary &dictionary)
{
    TfrmCustomEdit::GetEditValues(dictionary);
    // Hidden covers both the supplement itself and a bottom connection hidden around it. The key
    // is then not written at all, rather than stored as "Standard".
    if (!IsVisibleWithParents(this))
        return;
    SetDictValuePair(dictionary, FieldName(), MakeIntegerSetting(cbInlayTambrin->currentIndex()));
}

void TfrmInlayTamberin::SetEditValues(const TSettingsDictionary &dictionary)
{
    TfrmCustomEdit::SetEditValues(dictionary);
    TsettingsRecord record = ZeroSettingsRecord();
    GetDictValuePair(dictionary, FieldName(), record);
    if (record.DataType != dtInteger) {
        TraceWrongType(this, "TfrmInlayTamberin", "dtInteger");
        return;
    }
    // The stored number is the item position, so the order of the three texts is part of the saved
    // data and must not change.
    cbInlayTambrin->setCurrentIndex(record.IntValue);
}

#include "moc_ufrmConnectionParts.cpp"
