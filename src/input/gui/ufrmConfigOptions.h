#pragma once

// The configuration option frames: one class per configuration of the
// catalogue (ABHGNR.OPT_FRAMECLASS names it), each a fixed stack of part
// frames (input/gui/ufrmConnectionParts.h, ufrmOptionParts.h, ufrmClampBase.h).
// The input form creates the frame of the chosen configuration by class name
// through the registry below and talks to it only by frame messages.
//
// The 93 classes are rows of one composition table (ConfigurationCompositions):
// TfrmConfig101Options ... TfrmConfig168Options, TfrmConfig201Options ...
// TfrmConfig217Options, TfrmConfig301Options ... TfrmConfig306Options,
// TfrmConfigDynamic and TfrmConfigDARVOMINT. Three need code of their own:
// TfrmConfig129Options (an edit frame with keys of its own), TfrmConfigDynamic
// and the dynamic frames 301 to 306 (they add the top connection 35).
// RegisterConfigurationFrames() registers every class once; the program does
// it at start (initialisation hook "ConfigurationFrames").

#include "input/gui/ufrmCustom.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <span>

class QCheckBox;
class QGroupBox;

/// The part frames an option frame is composed of.
enum class TOptionPart {
    BasePlate_Brackets,
    TopConAll,
    TopConPartStd,
    TopConPartStd_II,
    ConstSel,
    ClampBaseOnly,
    TrapezeSelection,
    BottomConHori,
    BottomConVert,
    ClampBase,
    SpringSupportExt,
    SpringSupPTFE,
    Extension,
    DynClampPressureOnly,
    ShearLugsInlay,
    UboltMaterial,
    RollerBearingMovement,
    Stanchion,
    RollerBearingLiftOffRestraint,
    CryogenicClampBase,
    CryogenicClampBaseX,
    CryoBaseType,
};

/// How an option frame lays out what it holds.
enum class TOptionLayout {
    Parts,       ///< the part frames stacked at the top
    PanelParts,  ///< the part frames on a panel filling the frame (Init does not reach them)
    EmptyLabel,  ///< one empty centred label filling the frame
    EmptyPanel,  ///< one empty panel filling the frame
    Nothing,
};

struct TOptionComposition
{
    QString ClassName;
    TOptionLayout Layout = TOptionLayout::Parts;
    std::vector<TOptionPart> Parts;
};

/// One row per class, in the order of the class names.
std::span<const TOptionComposition> ConfigurationCompositions();
/// The row of a class name; null for a name that is none.
const TOptionComposition *FindComposition(const QString &className);

/// Creates a frame with `owner` as parent; nothing for a name that is not
/// registered.
using TConfigurationFrameFactory = std::function<TfrmCustom *(QWidget *owner)>;
void RegisterConfigurationFrameClass(const QString &className, TConfigurationFrameFactory factory);
/// Registers the 93 classes (once; a second call does nothing).
void RegisterConfigurationFrames();
bool IsConfigurationFrameClassRegistered(const QString &className);
/// A new frame of the registered class, its objectName the class name;
/// nullptr for an unknown or empty name.
TfrmCustom *CreateConfigurationFrame(const QString &className, QWidget *owner);
QStringList RegisteredConfigurationFrameClasses();

/// An option frame made from its composition row.
class TfrmConfigOptions : public TfrmCustom
{
    Q_OBJECT
public:
    TfrmConfigOptions(const TOptionComposition &composition, QWidget *owner);
    QString ClassName() const { return fClassName; }

private:
    QString fClassName;
};

/// The dynamic option frames add the top connection 35 on every collection.
class TfrmConfigDynamic : public TfrmConfigOptions
{
    Q_OBJECT
public:
    TfrmConfigDynamic(const TOptionComposition &composition, QWidget *owner);
    void FrameMessage(TFrameMessage &message) override;
};

/// Configuration 129: the clamp base list of seven, the spring support, the
/// constant/spring hanger design box (keys GUI_SPRING_SUP_TELE and
/// GUI_CONSTANT_DESIGN) and the PTFE load plate.
class TfrmConfig129Options : public TfrmCustomEdit
{
    Q_OBJECT
public:
    explicit TfrmConfig129Options(QWidget *owner);
    QString ClassName() const { return QStringLiteral("TfrmConfig129Options"); }

    void GetEditValues(TSettingsDictionary &dictionary) override;
    void SetEditValues(const TSettingsDictionary &dictionary) override;

    QGroupBox *gbSpringSupportType = nullptr;
    QCheckBox *ChkBoxSpringSupportType = nullptr;
};

/// Adds the part frames of `parts` to `frame`'s layout (or to `host`).
void AddOptionParts(QWidget *host, std::span<const TOptionPart> parts);

/// Whether a configuration (its eight-letter name) stands on a clamp base:
/// letter 6 'L'. Its pipe sits on a clamp base or a welded pipe shoe; every
/// other configuration holds its pipe by a clamp, welded lugs or a
/// connection part.
bool StandsOnClampBase(QStringView configurationName);
/// Puts the horizontal bottom connection that the configuration can take in
/// place of the one the option frame's class composes: the clamp base list
/// (`TfrmClampBaseOnly`) under a configuration that stands on a clamp base,
/// the pipe clamp list (`TfrmBottomConHori`) under any other. A name shorter
/// than six letters and option frames other than `TfrmConfigOptions` stay
/// as they are. Answers whether a part frame was exchanged.
bool FitBottomConnection(TfrmCustom &optionFrame, QStringView configurationName);
/// The type of a cryogenic clamp base (`TfrmCryoBaseType`) chooses the
/// variant of a clamp base and acts on nothing else: it is offered only
/// under a configuration whose part slots hold a clamp base (codes 490 to
/// 499), and hidden under any other (a cold clamp, a pipe shoe). Shown again
/// when the same option frame serves a configuration with a clamp base.
/// Answers whether the choice is offered.
bool FitCryoBaseType(TfrmCustom &optionFrame, const QList<int> &slotCodes);
/// Whether a configuration's part slots hold a pipe clamp or a clamp base
/// (codes 400 to 499): the part that takes the pipe, which the bottom
/// connection and the product supplement choose.
bool HoldsPipeConnection(const QList<int> &slotCodes);
/// The bottom connection frames (`TfrmBottomConHori`, `TfrmBottomConVert`,
/// `TfrmClampBaseOnly`) choose what takes the pipe in place of the
/// configuration's clamp or clamp base (welded lugs, a pipe shoe, a
/// connection part) and, below, the clamp's product supplement: under a
/// configuration whose slots hold no clamp or clamp base (the pipe lies on a
/// beam) both act on nothing and are hidden, the supplement then stored not
/// at all; shown again when the same option frame serves a configuration
/// with one. A hidden bottom connection still stores its item (the standard
/// clamp after `Init`), which asks for no part. Answers whether the choice
/// is offered; an option frame without such a part frame answers false.
bool FitPipeConnection(TfrmCustom &optionFrame, const QList<int> &slotCodes);
