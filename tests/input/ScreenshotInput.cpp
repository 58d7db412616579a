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
//   input_screenshot FOLDER
#include "TRAVIK_PACKAGE/LoadEdit.h"
#include "TRAVIK_PACKAGE/TemperatureEditU.h"
#include "TRAVIK_PACKAGE/TravikEdit.h"
#include "TRAVIK_PACKAGE/mmUncEdit.h"
#include "common/CblTools.h"
#include "common/ZA_MsgDlgBoxs.h"
#include "common/diafeld.h"
#include "data/DataModules.h"
#include "data/catalogue/ABHGNR.h"
#include "data/uFirstRunSetup.h"
#include "input/gui/Achsenbez.h"
#include "input/gui/HDurdat.h"
#include "input/gui/HaengerTyp.h"
#include "input/gui/Hzdim.h"
#include "input/gui/INFOZEILEN.h"
#include "input/gui/KOOR3D.h"
#include "input/gui/SCHWEISSNAHT.h"
#include "data/store/KFields.h"
#include "input/gui/ufrmValueEdits.h"
#include "platform/db/ConnectionDefs.h"
#include "platform/db/DbError.h"
#include "platform/db/FirebirdEnvironment.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFont>
#include <QLocale>
#include <QTemporaryDir>
#include <QTextStream>
#include <QVBoxLayout>

#include <cstdio>
#include <functional>
#include <memory>

namespace {

/// The five frames as an option frame would hold them.
QWidget *ValueFramesHost(const QString &title)
{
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
    for (QWidget *frame : {static_cast<QWidget *>(load), static_cast<QWidget *>(hotCold), static_cast<QWidget *>(distance),
                           static_cast<QWidget *>(temperature), static_cast<QWidget *>(pipe)})
        layout->addWidget(frame);
    host->resize(460, host->sizeHint().height());
    return host;
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QLocale::setDefault(QLocale::c());
    QApplication::setFont(QFont(QStringLiteral("Liberation Sans"), 10));
    const QString folder = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("screenshots");
    QDir().mkpath(folder);
    QFile titles(folder + QStringLiteral("/titles.txt"));
    if (!titles.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text)) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(titles.fileName()));
        return 1;
    }
    QTextStream titleLines(&titles);

    const auto save = [&](QWidget *window, const QString &name) {
        window->show();
        QCoreApplication::processEvents();
        const QString file = folder + u'/' + name;
        if (!window->grab().save(file)) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(file));
            return false;
        }
        titleLines << name << '\t' << window->windowTitle() << '\n';
        std::printf("%s\n", qPrintable(file));
        return true;
    };

    std::unique_ptr<QWidget> metric(ValueFramesHost(QStringLiteral("Value edit frames, metric")));
    if (!save(metric.get(), QStringLiteral("value_frames_mm.png")))
        return 1;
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
        KFields.K_EINH_KZ = true;
        TFzdim zImperial;
        zImperial.setWindowTitle(zImperial.windowTitle() + QStringLiteral(" (feet and inches)"));
        if (!save(&zImperial, QStringLiteral("z_dimension_feet_inch.png")))
            return 1;
        KFields.K_EINH_KZ = false;
    }

    // The pick lists read the demo catalogue of fresh databases.
    using namespace zapra;
    db::useFirebirdRoot(db::firebirdRootBesideProgram());
    SetMessagePresenter(nullptr);
    QTemporaryDir dataDir;
    try {
        data::FirstRunOptions options;
        options.dataDir = dataDir.path();
        options.connectionDefsFile = dataDir.filePath(QStringLiteral("connectiondefs.ini"));
        options.catalogueDir = QCoreApplication::applicationDirPath() + QStringLiteral("/catalogue");
        options.loginName = QStringLiteral("demo");
        data::ensureDatabases(options);
        db::ConnectionDefs defs;
        QString error;
        if (!defs.load(options.connectionDefsFile, &error))
            throw db::DbError(error);
        CreateDataModules(defs, options.loginName);

        struct Shot
        {
            const char *file;
            const char *title;
            std::function<std::unique_ptr<QWidget>()> make;
        };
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
                 MoveStr2Chars(T_ABHG_Rec.A_NAME, QStringLiteral("SXHASSCH"));
                 return std::unique_ptr<QWidget>(std::make_unique<TFTyp>(nullptr));
             }},
            {"hanger_types_spring.png", "Spring hanger types with spring rates",
             [] { return std::unique_ptr<QWidget>(std::make_unique<TFTypSH>(nullptr)); }},
            {"axis_designations.png", "Axis designations", [] { return std::unique_ptr<QWidget>(std::make_unique<TFAchse>(nullptr)); }},
        };
        for (const Shot &shot : shots) {
            std::unique_ptr<QWidget> list = shot.make();
            list->setWindowTitle(QString::fromLatin1(shot.title));
            if (qobject_cast<TFHelpDurdat *>(list.get()) != nullptr || qobject_cast<TFTyp *>(list.get()) != nullptr)
                list->resize(list->width(), 420);
            if (!save(list.get(), QString::fromLatin1(shot.file)))
                return 1;
        }
        FreeDataModules();
    } catch (const std::exception &e) {
        std::fprintf(stderr, "input_screenshot: %s\n", e.what());
        return 1;
    }
    return 0;
}
