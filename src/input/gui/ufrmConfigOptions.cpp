/*
 * Builds the option panels of the input form from a table: each configuration class is a row
 * naming a layout and a list of parts. Registration turns the rows into factories keyed by class
 * name, and creating a frame looks up its factory, which builds the parts through one maker table.
 * The factories hold pointers into the row table, so that table has to live as long as the
 * registry. Once a frame exists, the Fit functions swap, show or hide its parts according to the
 * configuration name or slot codes. RegisterConfigurationFrames has to run before a built-in class
 * can be created.
 */
#include "input/gui/ufrmConfigOptions.h"

#include "input/gui/ufrmClampBase.h"
#include "input/gui/ufrmOptionParts.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHash>
#include <QLabel>
#include <QVBoxLayout>

#include <algorithm>
#include <mutex>

namespace {

using P = TOptionPart;

// Pairs the object name a part receives with the call that creates it. The factory returns the
// common base type, so that one table can serve every part class.
struct TPartMaker
{
    const char *name;
    std::function<TfrmCustom *(QWidget *)> make;
};

template <typename Frame>
TPartMaker Maker(const char *name)
{
    // The lambda captures nothing; the frame type is fixed by the template argument. Passing the
    // owner to the constructor leaves the deletion of the part to its Qt parent.
    return {name, [](QWidget *owner) -> TfrmCustom * { return new Frame(owner); }};
}

const TPartMaker &PartMaker(TOptionPart part)
{
    // The enum value is the index into this array, so the entries must stand in exactly the order
    // of TOptionPart: ClampBase has the value 9 and picks the tenth maker. A part added to the
    // enum needs its maker at the same position, or the later parts would be created as the wrong
    // class.
    static const TPartMaker makers[] = {
        Maker<TfrmBasePlate_Brackets>("frmBasePlate_Brackets1"),
        Maker<TfrmTopConAll>("frmTopConAll1"),
        Maker<TfrmTopConPartStd>("frmTopConPartStd1"),
        Maker<TfrmTopConPartStd_II>("frmTopConPartStd_II1"),
        Maker<TfrmConstSel>("frmConstSel1"),
        Maker<TfrmClampBaseOnly>("frmClampBaseOnly1"),
        Maker<TfrmTrapezeSelection>("frmTrapezeSelection1"),
        Maker<TfrmBottomConHori>("frmBottomConHori1"),
        Maker<TfrmBottomConVert>("frmBottomConVert1"),
        Maker<TfrmClampBase>("frmClampBase1"),
        Maker<TfrmSpringSupportExt>("frmSpringSupportExt1"),
        Maker<TfrmSpringSupPTFE>("frmSpringSupPTFE1"),
        Maker<TfrmExtension>("frmExtension1"),
        Maker<TfrmDynClampPressureOnly>("frmDynClampPressureOnly1"),
        Maker<TfrmShearLugsInlay>("frmShearLugsInlay1"),
        Maker<TfrmUboltMaterial>("frmUboltMaterial1"),
        Maker<TfrmRollerBearingMovement>("frmRollerBearingMovement1"),
        Maker<TfrmStanchion>("frmStanchion1"),
        Maker<TfrmRollerBearingLiftOffRestraint>("frmRollerBearingLiftOffRestraint1"),
        Maker<TfrmCryogenicClampBase>("frmCryogenicClampBase1"),
        Maker<TfrmCryogenicClampBaseX>("frmCryogenicClampBaseX1"),
        Maker<TfrmCryoBaseType>("frmCryoBaseType1"),
    };
    return makers[static_cast<int>(part)];
}

QString ClassNameOf(int configuration)
{
    // 129 gives "TfrmConfig129Options", the key under which the class is registered and looked up.
    return QStringLiteral("TfrmConfig%1Options").arg(configuration);
}

/// The composition of one configuration number.
TOptionComposition CompositionOf(int n)
{
    const auto in = [n](std::initializer_list<int> numbers) {
        return std::find(numbers.begin(), numbers.end(), n) != numbers.end();
    };
    // Both ends belong to the range: between(118, 120) covers 118, 119 and 120.
    const auto between = [n](int from, int to) { return n >= from && n <= to; };
    // Starts as a stack without parts, which is also what a number matched by no branch below
    // would get. The order inside a part list is the order on screen from top to bottom: 155 and
    // 159 hold the same two parts, one the reverse of the other.
    TOptionComposition c{ClassNameOf(n), TOptionLayout::Parts, {}};
    if (in({101, 116}))
        c.Parts = {P::BasePlate_Brackets, P::ClampBaseOnly};
    else if (in({102, 117}))
        c.Parts = {P::TopConPartStd_II, P::ConstSel, P::ClampBaseOnly};
    else if (n == 103 || between(118, 120))
        c.Parts = {P::TopConAll, P::ConstSel, P::ClampBaseOnly};
    else if (in({104, 121}))
        c.Parts = {P::TopConAll, P::TrapezeSelection, P::ConstSel, P::ClampBaseOnly};
    else if (in({105, 112, 122, 166}))
        c.Parts = {P::BasePlate_Brackets, P::BottomConHori};
    else if (in({106, 113, 114, 123}))
        c.Parts = {P::TopConPartStd_II, P::ConstSel, P::BottomConHori};
    else if (between(107, 111) || n == 115 || between(124, 128))
        c.Parts = {P::TopConAll, P::ConstSel, P::BottomConHori};
    else if (n == 129)
        c.Parts = {P::ClampBaseOnly, P::SpringSupportExt, P::SpringSupPTFE};
    else if (n == 130)
        c.Parts = {P::ClampBase};
    else if (n == 131)
        c.Parts = {P::BasePlate_Brackets, P::BottomConVert};
    else if (in({132, 135, 168}))
        c.Parts = {P::TopConPartStd_II, P::ConstSel, P::BottomConVert};
    else if (n == 133 || between(136, 138))
        c.Parts = {P::TopConAll, P::ConstSel, P::BottomConVert};
    else if (n == 134)
        c.Parts = {P::BasePlate_Brackets, P::ConstSel, P::BottomConVert};
    else if (between(139, 141) || in({146, 147}))
        c.Parts = {P::TopConAll, P::ClampBaseOnly};
    else if (between(142, 145) || between(148, 150))
        c.Parts = {P::TopConAll, P::BottomConHori};
    else if (between(151, 154))
        c.Parts = {P::TopConAll, P::BottomConVert};
    else if (n == 155)
        c.Parts = {P::DynClampPressureOnly, P::ShearLugsInlay};
    else if (n == 156 || n == 306)
        c.Layout = TOptionLayout::Nothing;
    else if (n == 157)
        c.Parts = {P::Extension, P::DynClampPressureOnly, P::ShearLugsInlay};
    else if (n == 158)
        c.Parts = {P::Extension};
    else if (n == 159)
        c.Parts = {P::ShearLugsInlay, P::DynClampPressureOnly};
    else if (between(160, 165))
        c.Layout = TOptionLayout::EmptyLabel;
    else if (n == 167)
        c.Parts = {P::TopConPartStd, P::ConstSel, P::BottomConHori};
    else if (n == 201)
        c.Parts = {P::UboltMaterial};
    else if (between(202, 205) || between(207, 209) || in({303, 304}))
        c.Layout = TOptionLayout::EmptyPanel;
    else if (n == 206)
        c.Parts = {P::RollerBearingMovement};
    else if (n == 210)
        c.Parts = {P::CryogenicClampBase, P::CryoBaseType};
    else if (between(211, 216))
        c.Parts = {P::Stanchion};
    else if (n == 217)
        c.Parts = {P::RollerBearingLiftOffRestraint};
    else if (in({301, 302, 305})) {
        // These three rows put their part one level deeper, on a panel. Searches for parts must
        // therefore be recursive, as findChild is by default.
        c.Layout = TOptionLayout::PanelParts;
        c.Parts = {P::ShearLugsInlay};
    }
    return c;
}

std::vector<TOptionComposition> BuildCompositions()
{
    // 68 rows from 101 to 168, 17 from 201 to 217, 6 from 301 to 306 and the two named ones below
    // make 93.
    std::vector<TOptionComposition> rows;
    for (int n = 101; n <= 168; ++n)
        rows.push_back(CompositionOf(n));
    for (int n = 201; n <= 217; ++n)
        rows.push_back(CompositionOf(n));
    for (int n = 301; n <= 306; ++n)
        rows.push_back(CompositionOf(n));
    // The frame shows nothing, yet it needs a row: its class still contributes a value when the
    // edit values are collected.
    rows.push_back({QStringLiteral("TfrmConfigDynamic"), TOptionLayout::Nothing, {}});
    rows.push_back({QStringLiteral("TfrmConfigDARVOMINT"), TOptionLayout::Parts, {P::CryogenicClampBaseX, P::CryoBaseType}});
    return rows;
}

QHash<QString, TConfigurationFrameFactory> &FrameRegistry()
{
    // Created on first use, so that registering a class works no matter how early during program
    // start it is called.
    static QHash<QString, TConfigurationFrameFactory> registry;
    return registry;
}

bool IsDynamicClass(const QString &className)
{
    // Decides which classes are built as TfrmConfigDynamic instead of the plain option frame. A
    // further configuration that has to add the fixed top connection must be listed here as well
    // as in the table.
    if (className == QLatin1String("TfrmConfigDynamic"))
        return true;
    for (int n = 301; n <= 306; ++n)
        if (className == ClassNameOf(n))
            return true;
    return false;
}

QVBoxLayout *OptionStack(QWidget *frame)
{
    // Constructing the layout with the frame installs it there, so the frame must not have a
    // layout yet. The zero margins keep nested stacks flush with their surroundings.
    auto *layout = new QVBoxLayout(frame);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    return layout;
}

/// The retitled groups and the seven clamp base items of some classes.
void AdjustParts(QWidget *frame, const QString &className)
{
    // The search runs over existing children, so the parts must have been created before. These
    // are the two rows that contain an Extension part; the title is changed on the instance and
    // leaves the part class as it is.
    if (className == QLatin1String("TfrmConfig157Options") || className == QLatin1String("TfrmConfig158Options"))
        if (auto *extension = frame->findChild<TfrmExtension *>())
            extension->GroupBox1->setTitle(QStringLiteral("Sway brace option"));
    if (className == QLatin1String("TfrmConfig206Options"))
        if (auto *travel = frame->findChild<TfrmRollerBearingMovement *>())
            travel->setFrameShape(QFrame::NoFrame);
}

} // namespace

std::span<const TOptionComposition> ConfigurationCompositions()
{
    // Built at the first call and never changed afterwards. Pointers and spans into the rows
    // therefore stay valid until the program ends, which the registered factories and
    // FindComposition rely on.
    static const std::vector<TOptionComposition> rows = BuildCompositions();
    return rows;
}

const TOptionComposition *FindComposition(const QString &className)
{
    // The name must match exactly, including case; surrounding blanks are not removed here.
    for (const TOptionComposition &row : ConfigurationCompositions())
        if (row.ClassName == className)
            return &row;
    return nullptr;
}

void AddOptionParts(QWidget *host, std::span<const TOptionPart> parts)
{
    // Without a box layout on the host the parts are still created as its children, but nobody
    // positions them. Install the layout before calling.
    auto *layout = qobject_cast<QBoxLayout *>(host->layout());
    for (const TOptionPart part : parts) {
        const TPartMaker &maker = PartMaker(part);
        TfrmCustom *frame = maker.make(host);
        frame->setObjectName(QString::fromLatin1(maker.name));
        // ClampBase shares the spare height with the stretch added below, both having the factor
        // 1; the other parts have the factor 0.
        if (layout != nullptr)
            layout->addWidget(frame, part == TOptionPart::ClampBase ? 1 : 0);
    }
    // Pushes the parts to the top. Each call appends one stretch, so a caller that adds parts in
    // two steps has to take the first one out again.
    if (layout != nullptr)
        layout->addStretch(1);
}

bool StandsOnClampBase(QStringView configurationName)
{
    // Index 5 is the sixth letter, and the length test keeps the access inside the name.
    // "xxxxxLxx" answers true, "xxxxxlxx" and "xxxxx" answer false.
    return configurationName.size() >= 6 && configurationName[5] == u'L';
}

bool FitBottomConnection(TfrmCustom &optionFrame, QStringView configurationName)
{
    // The cast also accepts TfrmConfigDynamic, which is derived from TfrmConfigOptions, but not
    // TfrmConfig129Options, whose clamp base list with its own title and items must not be
    // exchanged. A blank sixth letter decides nothing, so the frame is left alone.
    if (qobject_cast<TfrmConfigOptions *>(&optionFrame) == nullptr || configurationName.size() < 6
        || configurationName[5] == u' ')
        return false;
    const bool onClampBase = StandsOnClampBase(configurationName);
    // Looks for the part that does not suit the name. If the frame already holds the suitable one,
    // or a vertical bottom connection, nothing is found and nothing changes, so repeated calls do
    // no harm. The casts give both branches of the conditional one type.
    TfrmCustom *unfit = onClampBase ? static_cast<TfrmCustom *>(optionFrame.findChild<TfrmBottomConHori *>())
                                    : static_cast<TfrmCustom *>(optionFrame.findChild<TfrmClampBaseOnly *>());
    if (unfit == nullptr)
        return false;
    // The parent may be an inner panel instead of the option frame, so the new part goes where the
    // old one stood.
    QWidget *host = unfit->parentWidget();
    auto *layout = qobject_cast<QBoxLayout *>(host->layout());
    const TPartMaker &maker = PartMaker(onClampBase ? TOptionPart::ClampBaseOnly : TOptionPart::BottomConHori);
    TfrmCustom *fit = maker.make(host);
    fit->setObjectName(QString::fromLatin1(maker.name));
    // The position has to be read while the old part is still in the layout. For 105 the old part
    // is at index 1; the new one takes index 1 and the old one moves to 2 until it is deleted.
    if (layout != nullptr)
        layout->insertWidget(layout->indexOf(unfit), fit);
    // Deleted at once, so that later searches in the frame cannot find it any more. For this
    // reason the function must not be called from a signal handler of the part being replaced.
    delete unfit;
    // A child added to a parent already on screen stays hidden until it is shown explicitly. The
    // new part starts with no item selected and takes nothing over from the old one.
    fit->setVisible(true);
    return true;
}

bool FitCryoBaseType(TfrmCustom &optionFrame, const QList<int> &slotCodes)
{
    TfrmCryoBaseType *baseType = optionFrame.findChild<TfrmCryoBaseType *>();
    if (baseType == nullptr)
        return false;
    // Both limits count, so 490 and 499 qualify and 489 does not. An empty slot list finds none
    // and hides the choice.
    const bool clampBase =
        std::any_of(slotCodes.begin(), slotCodes.end(), [](int code) { return code >= 490 && code <= 499; });
    baseType->setVisible(clampBase);
    return clampBase;
}

bool HoldsPipeConnection(const QList<int> &slotCodes)
{
    // The range includes 490 to 499, so slots that offer the cryogenic base type also count as
    // holding a pipe connection.
    return std::any_of(slotCodes.begin(), slotCodes.end(), [](int code) { return code >= 400 && code <= 499; });
}

bool FitPipeConnection(TfrmCustom &optionFrame, const QList<int> &slotCodes)
{
    // Searching for the common base class finds the horizontal, vertical and clamp base parts in
    // one pass, on panels too.
    const QList<TfrmBottomCon *> bottoms = optionFrame.findChildren<TfrmBottomCon *>();
    if (bottoms.isEmpty())
        return false;
    const bool offered = HoldsPipeConnection(slotCodes);
    // The product supplement is a child of each bottom connection, so it disappears together with
    // it and is then left out of the collected values. Showing the parent again does not show a
    // supplement that was hidden on its own account.
    for (TfrmBottomCon *bottom : bottoms)
        bottom->setVisible(offered);
    return offered;
}

// ---------------------------------------------------------------- the frames

TfrmConfigOptions::TfrmConfigOptions(const TOptionComposition &composition, QWidget *owner)
    : TfrmCustom(owner), fClassName(composition.ClassName)
{
    // The object name is the class name, so traces and lookups by name can tell the frames apart.
    setObjectName(composition.ClassName);
    QVBoxLayout *layout = OptionStack(this);
    switch (composition.Layout) {
    case TOptionLayout::Parts:
        AddOptionParts(this, composition.Parts);
        break;
    case TOptionLayout::PanelParts: {
        auto *panel = new QFrame(this);
        panel->setObjectName(QStringLiteral("Panel1"));
        // The panel needs its own stack before the parts are added, because AddOptionParts asks
        // its host for the layout. The outer layout only holds the panel.
        OptionStack(panel);
        layout->addWidget(panel, 1);
        AddOptionParts(panel, composition.Parts);
        break;
    }
    case TOptionLayout::EmptyLabel: {
        auto *label = new QLabel(this);
        label->setObjectName(QStringLiteral("Label1"));
        label->setAlignment(Qt::AlignCenter);
        layout->addWidget(label, 1);
        break;
    }
    case TOptionLayout::EmptyPanel: {
        auto *panel = new QFrame(this);
        panel->setObjectName(QStringLiteral("Panel1"));
        layout->addWidget(panel, 1);
        break;
    }
    case TOptionLayout::Nothing:
        break;
    }
    // Comes last, since it searches for parts that the switch above has to create first.
    AdjustParts(this, composition.ClassName);
}

TfrmConfigDynamic::TfrmConfigDynamic(const TOptionComposition &composition, QWidget *owner)
    : TfrmConfigOptions(composition, owner)
{
}

void TfrmConfigDynamic::FrameMessage(TFrameMessage &message)
{
    // The fixed top connection goes into the dictionary before the message travels on. Other
    // messages, and a collection without a dictionary, pass straight through to the base class.
    if (message.Msg == WM_GET_EDIT_VALUES && message.Dictionary != nullptr) {
        FrameTrace(objectName() + QStringLiteral(" : TfrmConfigDynamic.WMGetEditValues"));
        AddDictValue4Key(*message.Dictionary, GUI_TOP_CON.toString(), MakeTopConSetting(35));
    }
    TfrmConfigOptions::FrameMessage(message);
}

TfrmConfig129Options::TfrmConfig129Options(QWidget *owner) : TfrmCustomEdit(owner)
{
    setObjectName(ClassName());
    SetFieldName(GUI_SPRING_SUP_TELE.toString());
    OptionStack(this);
    const TOptionPart before[] = {P::ClampBaseOnly, P::SpringSupportExt};
    AddOptionParts(this, before);
    // The stretch AddOptionParts ends with goes below the last part.
    auto *layout = static_cast<QVBoxLayout *>(this->layout());
    // After two parts and the stretch the layout holds three items, so index 2 is removed. takeAt
    // hands the item over to the caller, hence the delete. Left in place, the stretch would open a
    // gap above the design box.
    delete layout->takeAt(layout->count() - 1);
    gbSpringSupportType = new QGroupBox(QStringLiteral("Constant/spring hanger design"), this);
    gbSpringSupportType->setObjectName(QStringLiteral("gbSpringSupportType"));
    auto *boxLayout = new QVBoxLayout(gbSpringSupportType);
    boxLayout->setContentsMargins(4, 4, 4, 4);
    ChkBoxSpringSupportType = new QCheckBox(
        QStringLiteral("Telescoping spring support/Constant support (Low profile design )"), gbSpringSupportType);
    ChkBoxSpringSupportType->setObjectName(QStringLiteral("ChkBoxSpringSupportType"));
    boxLayout->addWidget(ChkBoxSpringSupportType);
    layout->addWidget(gbSpringSupportType);
    const TOptionPart after[] = {P::SpringSupPTFE};
    AddOptionParts(this, after);

    // Not tested for null, because the list of first parts above always creates this frame. Keep
    // ClampBaseOnly in that list.
    auto *clampBase = findChild<TfrmClampBaseOnly *>();
    clampBase->GroupBox1->setTitle(QStringLiteral("Pipe connection"));
    clampBase->ListAllTemplates();

    // clicked is raised by the user's action and not by setChecked, so loading values into the
    // frame does not broadcast them back. One tick stands for two settings, and both are sent with
    // the same state.
    connect(ChkBoxSpringSupportType, &QCheckBox::clicked, this, [this] {
        if (FieldName().isEmpty())
            return;
        const TsettingsRecord state = MakeBooleanSetting(ChkBoxSpringSupportType->isChecked());
        BroadcastSettingChanged(this, GUI_SPRING_SUP_TELE, state);
        BroadcastSettingChanged(this, GUI_CONSTANT_DESIGN, state);
    });
}

void TfrmConfig129Options::GetEditValues(TSettingsDictionary &dictionary)
{
    TfrmCustomEdit::GetEditValues(dictionary);
    const TsettingsRecord state = MakeBooleanSetting(ChkBoxSpringSupportType->isChecked());
    // Both keys receive the state of the single check box, so after a collection they always
    // agree.
    SetDictValuePair(dictionary, GUI_SPRING_SUP_TELE.toString(), state);
    SetDictValuePair(dictionary, GUI_CONSTANT_DESIGN.toString(), state);
}

void TfrmConfig129Options::SetEditValues(const TSettingsDictionary &dictionary)
{
    TfrmCustomEdit::SetEditValues(dictionary);
    TsettingsRecord telescopic = ZeroSettingsRecord();
    TsettingsRecord constant = ZeroSettingsRecord();
    // A missing key reads as a zeroed record; the type is not tested.
    if (!dictionary.TryGetValue(GUI_SPRING_SUP_TELE, telescopic))
        telescopic = ZeroSettingsRecord();
    if (!dictionary.TryGetValue(GUI_CONSTANT_DESIGN, constant))
        constant = ZeroSettingsRecord();
    // Either key is enough for the tick. With telescopic false and constant true the box is
    // ticked, and the next collection stores true under both keys.
    ChkBoxSpringSupportType->setChecked(telescopic.BoolValue || constant.BoolValue);
}

// ---------------------------------------------------------------- registry

void RegisterConfigurationFrameClass(const QString &className, TConfigurationFrameFactory factory)
{
    // A second registration under the same name replaces the first factory.
    FrameRegistry().insert(className, std::move(factory));
}

void RegisterConfigurationFrames()
{
    static std::once_flag once;
    std::call_once(once, [] {
        for (const TOptionComposition &row : ConfigurationCompositions()) {
            // Points at the row inside the lasting table, not at a copy, so the lambdas below may
            // keep it after this loop has ended.
            const TOptionComposition *composition = &row;
            // This class composes itself in its own constructor; of its row only the name is used
            // here.
            if (row.ClassName == QLatin1String("TfrmConfig129Options"))
                RegisterConfigurationFrameClass(row.ClassName,
                                                [](QWidget *owner) -> TfrmCustom * { return new TfrmConfig129Options(owner); });
            else if (IsDynamicClass(row.ClassName))
                RegisterConfigurationFrameClass(row.ClassName, [composition](QWidget *owner) -> TfrmCustom * {
                    return new TfrmConfigDynamic(*composition, owner);
                });
            else
                RegisterConfigurationFrameClass(row.ClassName, [composition](QWidget *owner) -> TfrmCustom * {
                    return new TfrmConfigOptions(*composition, owner);
                });
        }
    });
}

bool IsConfigurationFrameClassRegistered(const QString &className)
{
    return FrameRegistry().contains(className);
}

TfrmCustom *CreateConfigurationFrame(const QString &className, QWidget *owner)
{
    // Blanks around the name are removed before the lookup, so padded names still find their
    // class.
    const auto found = FrameRegistry().constFind(className.trimmed());
    // An empty factory counts as an unknown class; calling it would throw.
    if (found == FrameRegistry().constEnd() || !found.value())
        return nullptr;
    return found.value()(owner);
}

QStringList RegisteredConfigurationFrameClasses()
{
    QStringList names = FrameRegistry().keys();
    // The hash returns its keys in no defined order; sorting makes the list repeatable.
    names.sort();
    return names;
}

#include "moc_ufrmConfigOptions.cpp"
