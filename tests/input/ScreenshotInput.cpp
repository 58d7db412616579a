// Renders the windows of the support input for a person to look at, one PNG
// each, into FOLDER (build/screenshots/input with make screenshot-input), and
// FOLDER/titles.txt with one line "file<TAB>title" per picture:
//   value_frames_mm.png          a host with the five value edit frames, metric
//   value_frames_feet_inch.png   the same after the unit message for imperial units
//   pick_list_*.png              the five pipe diameter lists over fresh demo databases
//   hanger_types_*.png           the hanger type lists
//   axis_designations.png        the axis designation dialog
//   reference_coordinates.png, weld_thickness(_table).png, info_lines.png,
//   z_dimension(_feet_inch).png  the input dialogs of the drawing windows
//   input_static_101.png, input_dynamic_303.png, input_cold_203.png
//                                the input frames of the three stress conditions
//   part_*.png                   each part frame of the option frames
//   option_frames.png            a contact sheet of the 93 option frame classes
//   clamp_base_130_*.png         the clamp base frame: plate list, guide with beam, pipe shoe
//   browser_*.png                the five configuration picture browsers
//   input_form_*.png             the support input form, static (102, differences; notations on a
//                                larger form), cold (203; 202 with its insulation class), dynamic
//                                (303) and 101 in UNC after
//                                reading a support data file
//   catalogue_property_*.png     the catalogue window: a spring hanger and a pipe clamp found by property
//   catalogue_part_numbers_*.png the catalogue window: static parts saved into the list, dynamic parts
//   catalogue_list.pdf           the material list of the catalogue window's list
//   input_screenshot FOLDER
#include "TRAVIK_PACKAGE/LoadEdit.h"
#include "TRAVIK_PACKAGE/TemperatureEditU.h"
#include "TRAVIK_PACKAGE/TravikEdit.h"
#include "TRAVIK_PACKAGE/mmUncEdit.h"
#include "TRAVIK_PACKAGE/uTravikImageComboBox.h"
#include "common/CblTools.h"
#include "common/ZA_MsgDlgBoxs.h"
#include "common/diafeld.h"
#include "data/DataModules.h"
#include "input/gui/MIV8.h"
#include "data/catalogue/ABHGNR.h"
#include "data/uFirstRunSetup.h"
#include "input/gui/Achsenbez.h"
#include "input/gui/FAllAbHgPictsU.h"
#include "input/gui/MIV100.h"
#include "input/uSettingCopyTable.h"
#include "input/gui/HDurdat.h"
#include "input/gui/HaengerTyp.h"
#include "input/gui/Hzdim.h"
#include "input/gui/INFOZEILEN.h"
#include "input/gui/KOOR3D.h"
#include "input/gui/SCHWEISSNAHT.h"
#include "data/store/KFields.h"
#include "data/store/uSupportRecordStore.h"
#include "input/gui/ufrmClampBase.h"
#include "input/gui/ufrmConfigOptions.h"
#include "input/gui/ufrmDesignInput.h"
#include "input/gui/ufrmOptionParts.h"
#include "input/gui/ufrmValueEdits.h"
#include "platform/db/ConnectionDefs.h"
#include "platform/db/DbError.h"
#include "platform/db/FirebirdEnvironment.h"

#include <QApplication>
#include <QDir>
#include <QSpinBox>
#include <QFile>
#include <QFont>
#include <QLocale>
#include <QTemporaryDir>
#include <QTextStream>
#include <QButtonGroup>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QImage>
#include <QPainter>
#include <QTableWidget>
#include <QVBoxLayout>

#include <cstdio>
#include <functional>
#include <memory>

namespace {

/// The five frames as an option frame would hold them.
QWidget *ValueFramesHost(const QString &title)
{
    // The host has no parent, so the caller owns it; main puts it into a unique_ptr. The frames
    // are children of the host and are deleted with it.
    auto *host = new QWidget;
    host->setWindowTitle(title);
    host->setObjectName(QStringLiteral("ValueFramesHost"));
    auto *layout = new QVBoxLayout(host);
    auto *load = new TfrmLoadEdit(host);
    load->setObjectName(QStringLiteral("frmLoadEdit"));
    load->edLoad->SetValue(12.5);
    auto *hotCold = new TfrmHotColdLoadEdit(host);
    hotCold->setObjectName(QStringLiteral("frmHotColdLoadEdit"));
    hotCold->lblCaption->setText(QStringLiteral("Operating load"));
    hotCold->edLoad->SetValue(8);
    hotCold->SetIsColdLoad(false);
    auto *distance = new TfrmDistanceEdit(host);
    distance->setObjectName(QStringLiteral("frmDistanceEdit"));
    distance->Label1->setText(QStringLiteral("Vertical movement"));
    distance->editMmUncDistance->SetMM(42);
    auto *temperature = new TfrmTemperatureEdit(host);
    temperature->setObjectName(QStringLiteral("frmTemperatureEdit"));
    temperature->TemperatureEdit1->SetValue(350);
    auto *pipe = new TfrmPipeDiaEdit(host);
    pipe->setObjectName(QStringLiteral("frmPipeDiaEdit"));
    pipe->editMmUncDistance->SetMM(114.3);
    // The casts give the braced list one element type; the five frames are of different classes,
    // and the loop could not deduce a common one.
    for (QWidget *frame : {static_cast<QWidget *>(load), static_cast<QWidget *>(hotCold), static_cast<QWidget *>(distance),
                           static_cast<QWidget *>(temperature), static_cast<QWidget *>(pipe)})
        layout->addWidget(frame);
    host->resize(460, host->sizeHint().height());
    return host;
}

using TSave = std::function<bool(QWidget *, const QString &)>;

/// A window holding one frame, sized to it.
std::unique_ptr<QWidget> FrameHost(const QString &title, int width)
{
    // The layout belongs to the host. Top alignment keeps a frame at its own height instead of
    // stretching it over the window. The height of 10 is a start value that the callers replace
    // once the frame is in.
    auto host = std::make_unique<QWidget>();
    host->setWindowTitle(title);
    auto *layout = new QVBoxLayout(host.get());
    layout->setAlignment(Qt::AlignTop);
    host->resize(width, 10);
    return host;
}

bool Show(const TSave &save, QWidget *host, const QString &file)
{
    // adjustSize takes the width from the contents and so replaces the one given to FrameHost. The
    // next line then widens a narrow window: a hint of 380 becomes 460, while 520 stays 520. The
    // height is asked for again, as the contents may ask for another one by now.
    host->adjustSize();
    host->resize(std::max(host->width(), 460), host->sizeHint().height());
    return save(host, file);
}

void Configure(QWidget *host, std::uint32_t number, const QString &name)
{
    // The message goes through the widgets below the host, so a frame has to be in the host before
    // this is called, or it does not learn its configuration.
    TFrameMessage message = ConfigChangedMessage(number, name);
    DispatchToControlTree(host, message);
}

/// The input frames of the three stress conditions, as the form shows them.
bool SaveDesignInputFrames(const TSave &save)
{
    // KFields is global, so the three axis letters set here hold for all three input frames below.
    KFields.K_KRZ_BEZ_V = QStringLiteral("Z");
    KFields.K_KRZ_BEZ_H = QStringLiteral("X");
    KFields.K_KRZ_BEZ_L = QStringLiteral("Y");
    {
        auto host = FrameHost(QStringLiteral("Static input, configuration 101"), 560);
        auto *input = new TfrmStaticInput(host.get());
        input->setObjectName(QStringLiteral("frmStaticInput"));
        host->layout()->addWidget(input);
        // The configuration goes out before the values are set, so the loads, sizes and movements
        // are entered into the frame as configuration 101 leaves it.
        Configure(host.get(), 101, QStringLiteral("SXHASSCH"));
        input->frmStaticLoads->frmHydroLoad->edLoad->SetValue(18);
        input->frmStaticLoads->frmHotColdLoad->edLoad->SetValue(12.5);
        input->frmPipeData1->frmInsulation->editMmUncDistance->SetMM(80);
        input->frmPipeData1->frmPipeDiameter->editMmUncDistance->SetMM(168.3L);
        input->frmPipeData1->frmTemperatureEdit1->TemperatureEdit1->SetValue(320);
        input->frmStaticMovement1->frmVerticalMovement->editMmUncDistance->SetMM(-24.5L);
        input->frmStaticMovement1->frmHorizontalMovement->editMmUncDistance->SetMM(12);
        if (!Show(save, host.get(), QStringLiteral("input_static_101.png")))
            return false;
    }
    {
        auto host = FrameHost(QStringLiteral("Dynamic input, configuration 303 (no pipe data: tinted)"), 560);
        auto *input = new TfrmDynamicInput(host.get());
        input->setObjectName(QStringLiteral("frmDynamicInput"));
        host->layout()->addWidget(input);
        Configure(host.get(), 303, QStringLiteral("DXHXSXXX"));
        // Three different loads, so that two edits mixed up with each other would show in the
        // picture.
        input->frmDynamicLoads1->frmLoad_H->edLoad->SetValue(45);
        input->frmDynamicLoads1->frmLoad_HZ->edLoad->SetValue(60);
        input->frmDynamicLoads1->frmLoad_HS->edLoad->SetValue(80);
        if (!Show(save, host.get(), QStringLiteral("input_dynamic_303.png")))
            return false;
    }
    {
        auto host = FrameHost(QStringLiteral("Cold input, configuration 203 (axial and lateral loads)"), 560);
        auto *input = new TfrmColdInput(host.get());
        input->setObjectName(QStringLiteral("frmColdInput"));
        host->layout()->addWidget(input);
        Configure(host.get(), 203, QStringLiteral("CXHASLEX"));
        input->frmColdLoad1->frmLoad->edLoad->SetValue(7.5);
        input->frmColdPipeData1->frmPipeDiaEdit1->editMmUncDistance->SetMM(114.3L);
        if (!Show(save, host.get(), QStringLiteral("input_cold_203.png")))
            return false;
    }
    // Reached when all three pictures are written. A failed one returns false at once, and main
    // then ends with exit code 1.
    return true;
}

/// Each part frame in a window of its own, with its first choice (or a
/// telling one) made.
bool SavePartFrames(const TSave &save)
{
    // One picture: the file name, the window title and the function that fills the window. A new
    // part frame needs no more than a new row in the table below.
    struct Part
    {
        const char *file;
        const char *title;
        // Has to create its frame as a child of the widget it is given. It returns nothing, and
        // the loop below finds the frame through that parent alone.
        std::function<void(QWidget *)> make;
    };
    const Part parts[] = {
        {"part_base_plate_brackets.png", "TfrmBasePlate_Brackets",
         [](QWidget *h) { (new TfrmBasePlate_Brackets(h))->Init(); }},
        {"part_top_con_all.png", "TfrmTopConAll: beam clamp with cantilever",
         [](QWidget *h) {
             auto *f = new TfrmTopConAll(h);
             // The part is chosen first, then the profile type, then the height, so the height is
             // looked up among the entries present once the type is set. On a combo box that
             // cannot be edited, setCurrentText changes nothing when the text is not in the list.
             f->cbTopConPart->SetItemIndex(3);
             f->cbProfilTyp->setCurrentText(QStringLiteral("HEB"));
             f->cbProfileHeight->setCurrentText(QStringLiteral("200"));
             f->edCantLength->SetMM(150);
         }},
        {"part_top_con_std.png", "TfrmTopConPartStd: beam clamp",
         [](QWidget *h) {
             auto *f = new TfrmTopConPartStd(h);
             f->cbTopConPart->SetItemIndex(2);
             f->cbProfilTyp->setCurrentText(QStringLiteral("IPE"));
         }},
        {"part_top_con_std_ii.png", "TfrmTopConPartStd_II", [](QWidget *h) { (new TfrmTopConPartStd_II(h))->Init(); }},
        {"part_bottom_con_hori.png", "TfrmBottomConHori with the product supplement",
         [](QWidget *h) { (new TfrmBottomConHori(h))->Init(); }},
        {"part_bottom_con_vert.png", "TfrmBottomConVert", [](QWidget *h) { (new TfrmBottomConVert(h))->Init(); }},
        {"part_clamp_base_only.png", "TfrmClampBaseOnly (seven items, 129)",
         [](QWidget *h) {
             auto *f = new TfrmClampBaseOnly(h);
             // The list is filled before an index is set, because an index can only choose among
             // the entries present at that moment.
             f->ListAllTemplates();
             f->TravikImageComboBox1->SetItemIndex(5);
         }},
        {"part_const_sel.png", "TfrmConstSel", [](QWidget *h) { new TfrmConstSel(h); }},
        {"part_trapeze.png", "TfrmTrapezeSelection", [](QWidget *h) { new TfrmTrapezeSelection(h); }},
        {"part_spring_support_ext.png", "TfrmSpringSupportExt", [](QWidget *h) { new TfrmSpringSupportExt(h); }},
        {"part_extension.png", "TfrmExtension", [](QWidget *h) { new TfrmExtension(h); }},
        {"part_spring_sup_ptfe.png", "TfrmSpringSupPTFE at 320 \u00B0C",
         [](QWidget *h) {
             auto *f = new TfrmSpringSupPTFE(h);
             f->cbSupPTFE->setCurrentIndex(2);
             // Both numbers are the same temperature, in Celsius and in Fahrenheit: 320 * 9 / 5 +
             // 32 = 608. Whoever changes one has to change the other. The setting is handed
             // straight to the frame, as there is no input form here to broadcast it.
             f->SettingChanged(GUI_PIPE_TEMP.toString(), MakeTemperatureSetting(false, 320, 608));
         }},
        {"part_ubolt_material.png", "TfrmUboltMaterial", [](QWidget *h) { new TfrmUboltMaterial(h); }},
        {"part_roller_bearing_movement.png", "TfrmRollerBearingMovement",
         [](QWidget *h) { new TfrmRollerBearingMovement(h); }},
        {"part_stanchion.png", "TfrmStanchion", [](QWidget *h) { new TfrmStanchion(h); }},
        {"part_lift_off_restraint.png", "TfrmRollerBearingLiftOffRestraint",
         [](QWidget *h) { new TfrmRollerBearingLiftOffRestraint(h); }},
        {"part_cryo_base_type.png", "TfrmCryoBaseType", [](QWidget *h) { new TfrmCryoBaseType(h); }},
        {"part_cryogenic_clamp_base.png", "TfrmCryogenicClampBase, pipe 114.3 mm, class 2",
         [](QWidget *h) {
             auto *f = new TfrmCryogenicClampBase(h);
             // The text and the feet and inch value stay empty; the diameter travels in the last
             // argument, 114.3 mm.
             f->SettingChanged(GUI_PIPE_DIA.toString(), MakeDistanceSetting(false, QString(), TFeetInch{}, 114.3));
             TSettingsDictionary d;
             // The class reaches the frame by another way than the diameter: as an entry of a
             // dictionary under its setting name, which SetEditValues then applies.
             d.Add(GUI_CRYOISO, MakeIntegerSetting(2));
             f->SetEditValues(d);
         }},
        {"part_cryogenic_clamp_base_x.png", "TfrmCryogenicClampBaseX", [](QWidget *h) { new TfrmCryogenicClampBaseX(h); }},
        {"part_shear_lugs_inlay.png", "TfrmShearLugsInlay with a shear lug",
         [](QWidget *h) {
             auto *f = new TfrmShearLugsInlay(h);
             f->cbShearLugInlayPlates->SetItemIndex(1);
             f->cbShearLugMaterial->setCurrentIndex(2);
         }},
        {"part_dyn_clamp_pressure_only.png", "TfrmDynClampPressureOnly", [](QWidget *h) { new TfrmDynClampPressureOnly(h); }},
    };
    for (const Part &part : parts) {
        // The titles are read as UTF-8 because one of them holds a degree sign; the file names are
        // plain ASCII, so Latin-1 is enough for them below.
        auto host = FrameHost(QString::fromUtf8(part.title), 460);
        part.make(host.get());
        // The frames are children of the host but not yet in its layout. Direct children only: a
        // full search would also find the edits and labels inside a frame, and addWidget would
        // pull them out of it into the host.
        for (QWidget *child : host->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
            host->layout()->addWidget(child);
        if (!Show(save, host.get(), QString::fromLatin1(part.file)))
            return false;
    }
    return true;
}

/// Every option frame class in a tile of its own, on one sheet.
bool SaveOptionFrames(const TSave &save, const QString &folder)
{
    // The classes are registered before their names are asked for, as the list below decides how
    // many tiles the sheet gets.
    RegisterConfigurationFrames();
    const QStringList classes = RegisteredConfigurationFrameClasses();
    constexpr int TileWidth = 240;
    constexpr int TileHeight = 330;
    constexpr int Columns = 10;
    // Division rounded up, so a last row that is not full still gets its space: 93 classes give
    // (93 + 9) / 10 = 10 rows, and 90 would give 9. With 93 the sheet measures 2400 x 3300 pixels.
    const int rows = (static_cast<int>(classes.size()) + Columns - 1) / Columns;
    QImage sheet(Columns * TileWidth, rows * TileHeight, QImage::Format_ARGB32);
    // A new QImage holds undefined pixels, so the sheet is filled before anything is drawn; the
    // grey also stays visible between the tiles.
    sheet.fill(QColor(200, 200, 200));
    QPainter painter(&sheet);
    painter.setFont(QFont(QStringLiteral("Liberation Sans"), 9, QFont::Bold));
    for (int i = 0; i < classes.size(); ++i) {
        QWidget host;
        // FMIV100 is the global receiver of the frames' broadcasts. It points at a host on the
        // stack here, so it is set before the frame is created and is cleared at the end of the
        // pass, before the host is destroyed.
        FMIV100 = &host;
        auto *layout = new QVBoxLayout(&host);
        layout->setContentsMargins(2, 2, 2, 2);
        TfrmCustom *frame = CreateConfigurationFrame(classes.at(i), &host);
        layout->addWidget(frame);
        host.resize(460, 10);
        host.show();
        frame->Init();
        // Layout changes arrive as posted events, and frame messages can be posted too. They are
        // worked off here, so the size below is measured on the finished frame.
        QCoreApplication::processEvents();
        host.adjustSize();
        // Back to the common width of 460, since adjustSize has just changed it. The minimum
        // height of 40 keeps a frame with little or nothing to show from giving an empty picture.
        host.resize(460, std::max(host.sizeHint().height(), 40));
        // The picture has to fit into 232 x 306 pixels, the tile less its margin and its caption,
        // and keeps its proportions. A host of 460 x 400 is limited by its width and comes out at
        // about 232 x 201.
        const QImage shot = host.grab().toImage().scaled(TileWidth - 8, TileHeight - 24, Qt::KeepAspectRatio,
                                                         Qt::SmoothTransformation);
        // The remainder gives the column and the quotient the row: tile 37 lies in column 7 of row
        // 3, with its corner at (1680, 990).
        const QPoint corner((i % Columns) * TileWidth, (i / Columns) * TileHeight);
        // The text point is the baseline, 14 pixels below the top of the tile. The picture starts
        // at 20 and ends at 326 at the latest, within the tile height of 330.
        painter.drawText(corner + QPoint(4, 14), classes.at(i));
        painter.drawImage(corner + QPoint(4, 20), shot);
        // The host is destroyed at the end of this pass; without this the global would point at a
        // dead widget.
        FMIV100 = nullptr;
    }
    // Ends the drawing before the image is written to its file.
    painter.end();
    const QString file = folder + QStringLiteral("/option_frames.png");
    // The sheet is an image and not a window, so it is written here directly; the save function
    // takes a widget and grabs it.
    if (!sheet.save(file))
        return false;
    std::printf("%s\n", qPrintable(file));
    (void)save;
    return true;
}

/// The clamp base frame of configuration 130 in three variants.
bool SaveClampBaseFrames(const TSave &save)
{
    const struct
    {
        const char *file;
        const char *title;
        // Serves twice: as the index set in the picture list, and to choose the further settings
        // in the loop below. A new shot with 0 or 10 therefore gets the extra settings of that
        // variant as well.
        int variant;
    } shots[] = {{"clamp_base_130_plates.png", "Configuration 130: clamp base with PTFE sliding plates", 0},
                 {"clamp_base_130_guide.png", "Configuration 130: 2-way parallel with guide, beam HEB 200", 10},
                 {"clamp_base_130_pipe_shoe.png", "Configuration 130: welded pipe shoe", 8}};
    for (const auto &shot : shots) {
        auto host = FrameHost(QString::fromUtf8(shot.title), 560);
        // Set before the frame is created and kept until its picture is taken, so the frame finds
        // a receiver for its broadcasts during Init and while the choices are made.
        FMIV100 = host.get();
        auto *frame = new TfrmClampBase(host.get());
        frame->setObjectName(QStringLiteral("frmClampBase1"));
        host->layout()->addWidget(frame);
        host->show();
        // Init runs before the choices below, so they are made on a prepared frame and are not
        // overwritten by it.
        frame->Init();
        frame->TravikImageComboBox1->SetItemIndex(shot.variant);
        if (shot.variant == 0) {
            frame->cbPTFEslidingPlate->setCurrentIndex(1);
            // The lambda builds the record in place. It starts from zeros and sets just the type
            // and the load, so the other members have defined values. The three numbers are one
            // load in three units: 12.3 kN are about 2765 lb or 1254 kg of force.
            frame->SettingChanged(GUI_HOTCOLD_LOAD.toString(), [] {
                TsettingsRecord r = ZeroSettingsRecord();
                r.DataType = dtHotColdLoad;
                r.HotColdLoadValue.Load = MakeLoadSetting(TLoadUnits::KN, 12.3, 2765, 1254).LoadValue;
                return r;
            }());
            frame->SettingChanged(GUI_PIPE_TEMP.toString(), MakeTemperatureSetting(false, 320, 608));
        } else if (shot.variant == 10) {
            frame->cbProfilTyp->setCurrentText(QStringLiteral("HEB"));
            frame->cbProfileHeight->setCurrentText(QStringLiteral("200"));
        }
        QCoreApplication::processEvents();
        // The first variant gets a height of at least 560. For the others the minimum is 0, so
        // they keep the height their layout asks for.
        host->resize(560, std::max(host->sizeHint().height(), shot.variant == 0 ? 560 : 0));
        const bool saved = save(host.get(), QString::fromLatin1(shot.file));
        // Cleared before the result is looked at, so neither the early return nor the next pass
        // leaves the global pointing at a host that is gone.
        FMIV100 = nullptr;
        if (!saved)
            return false;
    }
    return true;
}

/// The input form loaded with a demo support of two configurations.
bool SaveInputForm(const TSave &save)
{
    // The first entry names its type and the others take it over, so the first one has to stay a
    // full std::pair. A configuration is a number with its picture file; 101 and 102 get extra
    // steps in the loop.
    for (const auto &[configuration, file] : {std::pair{102, "input_form_static_102.png"}, {203, "input_form_cold_203.png"}, {202, "input_form_cold_202.png"}, {201, "input_form_cold_201.png"},
                                              {303, "input_form_dynamic_303.png"}, {101, "input_form_static_101_imperial.png"},
                                              {103, "input_form_static_103.png"}}) {
        // The support record is global. Clearing it here keeps the fields that one configuration
        // filled from showing up in the picture of the next.
        ClearSupportRecord();
        KFields.K_NR = 1;
        KFields.K_LFD_NR = 17;
        KFields.K_A_NR = static_cast<std::int16_t>(configuration);
        MoveStr2Chars(KFields.K_POS_NR, QStringLiteral("H-101"));
        KFields.K_LAST = 12.5;
        KFields.K_RDM = 114.3;
        TFMIV100 form;
        form.resize(1280, 720);
        // Copies the record into the edits, so the fields above have to be filled first; a later
        // change to KFields would need another call.
        form.SetGuiDataFromKfields();
        form.setWindowTitle(QStringLiteral("Support input form, configuration %1").arg(configuration));
        if (configuration == 101) {
            // Imperial units, the identification and elevations read from a support data file.
            form.cbUnitSystem->setCurrentIndex(2);
            // The directory and the file in it are removed at the end of this block, after the
            // form has read it.
            QTemporaryDir dir;
            // This file hides the picture name of the same name from the loop head. After the
            // block, file means the picture again, and the save below relies on that.
            QFile file(dir.filePath(QStringLiteral("support.ini")));
            if (!file.open(QIODevice::WriteOnly))
                return false;
            // The elevation is written in feet, inches and a fraction: 8'-2 1/2" is 98.5 inches,
            // or 2501.9 mm. The quotation mark that stands for inches is part of the value.
            file.write("[DWG]\nHangerMark=/PS-4711\nCalcPoint=N 120\nDwgNo=D-77\n[PIPE]\nPipe_Z=8'-2 1/2\"\n");
            // Closing writes out the buffered text. The form opens the file by its name, so
            // without this it could find it empty or cut short.
            file.close();
            form.ReadSupportDataFile(file.fileName());
            form.KotenKnopfClick(nullptr);
            form.setWindowTitle(QStringLiteral("Support input form, configuration 101, UNC, read from a support data file"));
        }
        if (!save(&form, QString::fromLatin1(file)))
            return false;
        // The same form is used again for a second picture, after the first one is written, so the
        // first does not show the notations or the larger size.
        if (configuration == 102) {
            // The notation field on a larger picture.
            form.KotenKnopfClick(nullptr);
            form.resize(1280, 900);
            form.setWindowTitle(QStringLiteral("Support input form, configuration 102, notations, larger"));
            if (!save(&form, QStringLiteral("input_form_static_102_notations_large.png")))
                return false;
        }
    }
    return true;
}

} // namespace

int main(int argc, char **argv)
{
    // Has to exist before any widget is made. The windows in this function are declared later and
    // so are destroyed before it.
    QApplication app(argc, argv);
    // Numbers are shown with a decimal point whatever the language of the machine; together with
    // the fixed font this keeps the pictures comparable between machines.
    QLocale::setDefault(QLocale::c());
    QApplication::setFont(QFont(QStringLiteral("Liberation Sans"), 10));
    const QString folder = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("screenshots");
    // An existing folder is accepted. The result is not looked at, because a folder that cannot be
    // made shows up when the title file is opened below.
    QDir().mkpath(folder);
    QFile titles(folder + QStringLiteral("/titles.txt"));
    if (!titles.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text)) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(titles.fileName()));
        return 1;
    }
    // The stream buffers its lines and writes them when it is destroyed. It is declared after the
    // file, so that happens while the file is still open.
    QTextStream titleLines(&titles);

    // Shared by all the picture functions; they pass on its false, and main turns it into exit
    // code 1. The window's title is read at the moment of saving, so a caller has to set it
    // before.
    const auto save = [&](QWidget *window, const QString &name) {
        window->show();
        // Lets the window carry out its pending layout and paint events, so that the grab shows it
        // finished.
        QCoreApplication::processEvents();
        const QString file = folder + u'/' + name;
        if (!window->grab().save(file)) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(file));
            return false;
        }
        // Written only after the picture is on disk, so a listed name has a file.
        titleLines << name << '\t' << window->windowTitle() << '\n';
        std::printf("%s\n", qPrintable(file));
        return true;
    };

    std::unique_ptr<QWidget> metric(ValueFramesHost(QStringLiteral("Value edit frames, metric")));
    if (!save(metric.get(), QStringLiteral("value_frames_mm.png")))
        return 1;
    // A second host instead of switching the first, so both pictures start from the same metric
    // values and differ in the units alone. The pipe of 114.3 mm, for instance, is exactly 4 1/2
    // inches.
    std::unique_ptr<QWidget> imperial(ValueFramesHost(QStringLiteral("Value edit frames, feet and inches")));
    TFrameMessage units = UnitMessage(WM_UNITSYSTEM, 1);
    DispatchToControlTree(imperial.get(), units);
    if (!save(imperial.get(), QStringLiteral("value_frames_feet_inch.png")))
        return 1;

    // The input dialogs of the drawing windows, over a support's values.
    KFields.K_KOOR_X = 12500;
    KFields.K_KOOR_Y = -3400;
    KFields.K_KOOR_Z = 8750;
    KFields.K_DREH_Z = 30;
    KFields.K_NAHT = QStringLiteral("6");
    KFields.K_NAHT_I = QStringLiteral("1/4\"");
    KFields.K_INFO1 = QStringLiteral("Unit 3, steam line SL-104");
    KFields.K_INFO2 = QStringLiteral("Checked against stress calculation rev. B");
    KFields.K_Z_MASS = 450;
    {
        TFKOOR3D coordinates;
        if (!save(&coordinates, QStringLiteral("reference_coordinates.png")))
            return 1;
        TFSCHWEISS weld;
        if (!save(&weld, QStringLiteral("weld_thickness.png")))
            return 1;
        // The same dialog now opens its table, so it gets a title of its own to tell the two
        // pictures apart in the list.
        weld.Button2Click();
        weld.setWindowTitle(QStringLiteral("Weld thickness with the table"));
        if (!save(&weld, QStringLiteral("weld_thickness_table.png")))
            return 1;
        TFINFOZEILEN info;
        if (!save(&info, QStringLiteral("info_lines.png")))
            return 1;
        TFzdim zMetric;
        if (!save(&zMetric, QStringLiteral("z_dimension.png")))
            return 1;
        // The unit flag is set before the second dialog is made. It is a new dialog, as the first
        // was built while the flag was off.
        KFields.K_EINH_KZ = true;
        TFzdim zImperial;
        zImperial.setWindowTitle(zImperial.windowTitle() + QStringLiteral(" (feet and inches)"));
        if (!save(&zImperial, QStringLiteral("z_dimension_feet_inch.png")))
            return 1;
        // The flag is global and would otherwise stay on for all the pictures that follow.
        KFields.K_EINH_KZ = false;
    }

    // The pick lists read the demo catalogue of fresh databases.
    using namespace zapra;
    // The Firebird root is set before the first database is created or opened further down.
    db::useFirebirdRoot(db::firebirdRootBesideProgram());
    SetMessagePresenter(nullptr);
    // Declared outside the try block, so the database files stay until everything inside it is
    // gone, also when an exception leaves the block. The directory is removed at the end of main.
    QTemporaryDir dataDir;
    try {
        data::FirstRunOptions options;
        options.dataDir = dataDir.path();
        // ensureDatabases gets this path, and the connections are loaded from the same file
        // afterwards, so the two calls cannot change places.
        options.connectionDefsFile = dataDir.filePath(QStringLiteral("connectiondefs.ini"));
        options.catalogueDir = QCoreApplication::applicationDirPath() + QStringLiteral("/catalogue");
        options.loginName = QStringLiteral("demo");
        data::ensureDatabases(options);
        db::ConnectionDefs defs;
        QString error;
        // Throwing skips the rest of the block, so no data modules are created without their
        // connections.
        if (!defs.load(options.connectionDefsFile, &error))
            throw db::DbError(error);
        CreateDataModules(defs, options.loginName);

        struct Shot
        {
            // File name and title of one picture. A null title leaves the window with the title it
            // gave itself, as the browsers do.
            const char *file;
            const char *title;
            // Makes the window when its turn comes and not when the table is built, since several
            // entries first set global values that hold for that window.
            std::function<std::unique_ptr<QWidget>()> make;
        };
        // The order counts. The stress flag and the configuration name set by one entry stay set
        // for those after it: the part selection list is made with the flag still false from the
        // dynamic list. Moving an entry can therefore change the pictures of others.
        const Shot shots[] = {
            {"pick_list_static.png", "Pipe diameter list, static support",
             [] {
                 StressFlagStaticOrCold = true;
                 return std::unique_ptr<QWidget>(TFHelpDurdat::CreateForm<TFHelpDurdat>(nullptr));
             }},
            {"pick_list_dynamic.png", "Pipe diameter list, dynamic support (above 30 mm)",
             [] {
                 StressFlagStaticOrCold = false;
                 return std::unique_ptr<QWidget>(TFHelpDurdat::CreateForm<TFHelpDurdat>(nullptr));
             }},
            {"pick_list_cold_type56.png", "Cold pipe diameter list, configuration letter 7 'E'",
             [] {
                 // The seventh letter of this name is the E of the title.
                 MoveStr2Chars(T_ABHG_Rec.A_NAME, QStringLiteral("CXHASLEH"));
                 return std::unique_ptr<QWidget>(TFHelpDurdat::CreateForm<TFHelpDurdatCold>(nullptr));
             }},
            {"pick_list_part_selection.png", "Pipe diameter list of the single part selection",
             [] { return std::unique_ptr<QWidget>(TFHelpDurdat::CreateForm<TFHelpDurdat8>(nullptr)); }},
            {"pick_list_input_form.png", "Pipe diameter list of the input form, dynamic support",
             [] {
                 StressFlagStaticOrCold = false;
                 return std::unique_ptr<QWidget>(TFHelpDurdat::CreateForm<TFHelpDurdat100>(nullptr));
             }},
            {"pick_list_input_form_cold.png", "Cold pipe diameter list of the input form",
             [] { return std::unique_ptr<QWidget>(TFHelpDurdat::CreateForm<TFHelpDurdat100Cold>(nullptr)); }},
            {"hanger_types_constant.png", "Constant hanger types, configuration letter 7 'C'",
             [] {
                 // Replaces the name set for the cold lists; its seventh letter is C. The spring
                 // hanger list after it is made with this name still in place.
                 MoveStr2Chars(T_ABHG_Rec.A_NAME, QStringLiteral("SXHASSCH"));
                 return std::unique_ptr<QWidget>(std::make_unique<TFTyp>(nullptr));
             }},
            {"hanger_types_spring.png", "Spring hanger types with spring rates",
             [] { return std::unique_ptr<QWidget>(std::make_unique<TFTypSH>(nullptr)); }},
            {"axis_designations.png", "Axis designations", [] { return std::unique_ptr<QWidget>(std::make_unique<TFAchse>(nullptr)); }},
            {"browser_static.png", nullptr, [] { return std::unique_ptr<QWidget>(std::make_unique<TFShowAllAbHgPictsStatic>()); }},
            {"browser_static_horizontal.png", nullptr,
             [] { return std::unique_ptr<QWidget>(std::make_unique<TFShowAllAbHgPictsStaticHori>()); }},
            {"browser_static_vertical.png", nullptr,
             [] { return std::unique_ptr<QWidget>(std::make_unique<TFShowAllAbHgPictsStaticVert>()); }},
            {"browser_dynamic.png", nullptr, [] { return std::unique_ptr<QWidget>(std::make_unique<TFShowAllAbHgPictsDynamic>()); }},
            {"browser_cold.png", nullptr, [] { return std::unique_ptr<QWidget>(std::make_unique<TFShowAllAbHgPictsCold>()); }},
        };
        for (const Shot &shot : shots) {
            // The list is deleted at the end of the pass, so no two of these windows exist at
            // once.
            std::unique_ptr<QWidget> list = shot.make();
            if (shot.title != nullptr)
                list->setWindowTitle(QString::fromLatin1(shot.title));
            // The pipe and hanger type lists get a fixed height, which limits the rows in the
            // picture, and keep their width. The other windows stay at the size they have.
            if (qobject_cast<TFHelpDurdat *>(list.get()) != nullptr || qobject_cast<TFTyp *>(list.get()) != nullptr)
                list->resize(list->width(), 420);
            if (!save(list.get(), QString::fromLatin1(shot.file)))
                return 1;
        }
        // The functions run from left to right and stop at the first that fails. They run after
        // the data modules are created, and after the pick lists have left their global values
        // behind.
        if (!SaveDesignInputFrames(save) || !SavePartFrames(save) || !SaveOptionFrames(save, folder) ||
            !SaveClampBaseFrames(save) || !SaveInputForm(save))
            return 1;
        {
            // The catalogue window: two static parts saved by part number,
            // then the dynamic parts listed.
            TFMIV8 catalogue;
            // The window lives in this block alone, so it is destroyed before the data modules are
            // freed below.
            catalogue.resize(1000, 720);
            catalogue.show();
            // Page 1: a spring hanger by load and travel, found and saved.
            catalogue.btnHAENGERNORMAL->click();
            // The criteria are entered before the search is clicked. The mark and the quantity
            // follow after it and belong to the row that OK saves.
            catalogue.edLAST->SetValueInKN(12.5);
            catalogue.edWEG->SetMM(40);
            catalogue.SUCHE->click();
            catalogue.UPOS->setText(QStringLiteral("H-10"));
            catalogue.QTY->setValue(2);
            // Taken before OK, so the picture shows the part found together with the entries and
            // not the window after the save.
            if (!save(&catalogue, QStringLiteral("catalogue_property_hanger.png")))
                return 1;
            catalogue.OK->click();
            // A pipe clamp by load, diameter and temperature.
            catalogue.btnRSCHELLE->click();
            catalogue.edLAST->SetValueInKN(20);
            catalogue.edRDM->SetMM(168.3);
            // States the unit in the call, so the value is 200 degC whatever unit the edit shows.
            catalogue.edTEMP->SetValueAsCelsius(200);
            catalogue.SUCHE->click();
            catalogue.UPOS->setText(QStringLiteral("H-11"));
            if (!save(&catalogue, QStringLiteral("catalogue_property_clamp.png")))
                return 1;
            catalogue.OK->click();
            // Pages count from 0, so this is the second page, the one with the part numbers.
            catalogue.pcCatalogPart->setCurrentIndex(1);
            // Saves one part by its number, as long as the grid lists it. A part that is not
            // listed is passed over without a message, and the pictures are then taken with a row
            // less.
            const auto pick = [&](const QString &part, const QString &mark) {
                const QList<QTableWidgetItem *> found = catalogue.DBGrid1->findItems(part, Qt::MatchExactly);
                if (found.isEmpty())
                    return;
                catalogue.DBGrid1->setCurrentItem(found.front());
                // Setting the current item in code does not count as a click in the grid, so the
                // handler is called by hand; it has to run before the mark is entered and saved.
                catalogue.DBGrid1CellClick();
                catalogue.Edit1->setText(mark);
                catalogue.Button1Click();
            };
            pick(QStringLiteral("210091"), QStringLiteral("H-1"));
            // The grid is searched as it is listed at the moment, so the group is changed before a
            // part of that group is picked. A text that is not found gives -1, which clears the
            // choice.
            catalogue.ComboBox1->setCurrentIndex(catalogue.ComboBox1->findText(QStringLiteral("700000")));
            catalogue.ComboBox1Change();
            pick(QStringLiteral("760090"), QStringLiteral("H-2"));
            // Run once more after the save, so the picture shows the window with a part chosen and
            // not as the save left it.
            catalogue.DBGrid1CellClick();
            if (!save(&catalogue, QStringLiteral("catalogue_part_numbers_static.png")))
                return 1;
            // Button 1 switches the grid to the dynamic parts. The handler follows, so that a part
            // of the new list is taken up before the picture.
            catalogue.RadioGroup1Buttons->button(1)->click();
            catalogue.DBGrid1CellClick();
            if (!save(&catalogue, QStringLiteral("catalogue_part_numbers_dynamic.png")))
                return 1;
            // The material list of the four parts as the print shows it.
            PrintSettings.PREISE = true;
            // Comes after the four saves, two by property and two by part number, and after the
            // price setting, so that the report is prepared with both.
            catalogue.PrepareReport();
            // SavePdf returns the reason for a failure as text; an empty text means that the file
            // was written.
            if (const QString failure = catalogue.Report().SavePdf(QDir(folder).filePath(QStringLiteral("catalogue_list.pdf")));
                !failure.isEmpty()) {
                std::fprintf(stderr, "input_screenshot: %s\n", qPrintable(failure));
                return 1;
            }
        }
        // The catalogue window and the lists are gone by now, so none of them outlives the modules
        // it reads from.
        FreeDataModules();
    } catch (const std::exception &e) {
        // Errors thrown while the databases are set up or the pictures are made end here: the
        // message goes to stderr and the exit code is 1, as for a picture that cannot be written.
        std::fprintf(stderr, "input_screenshot: %s\n", e.what());
        return 1;
    }
    return 0;
}
