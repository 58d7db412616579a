// make screenshot-sheets: the paint box as a drawing window shows it, over
// demo supports drawn by the real drawing library, as PNG files in the
// folder given (a person looks at them).

#include "DemoSupport.h"
#include "SheetsTestSupport.h"
#include "sheets/gui/EXTDRAWPaintbox.h"
#include "sheets/gui/Lageplan.h"
#include "sheets/gui/MIVGRAHPLUS.h"
#include "sheets/gui/CHECKDWG.h"
#include "sheets/gui/MIVOPRJ.h"
#include "sheets/gui/SmallEditDialogs.h"
#include "data/store/KONETR.h"

#include <QTableWidget>

#include <QApplication>
#include <QDir>
#include <QImage>

#include <cstdio>
#include <functional>

// Draws a fixed set of widgets into PNG files in the folder named by the single argument. Four
// stages follow one another: the paint box over demo supports, the location plan, the add-item
// dialog and the small dialogs. The program-wide records carry the data: each scene of the first
// three stages fills them and then lets a widget draw from them, so filling must come before
// drawing. A support that fails to load or a picture that fails to save is counted and the rest
// still run; the exit code is 0, 1 after failures, 2 for wrong usage.
int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: sheets_screenshot <folder>\n");
        return 2;
    }
    const QString folder = QString::fromLocal8Bit(argv[1]);
    QDir().mkpath(folder);
    const std::u16string graphics = QCoreApplication::applicationDirPath().toStdU16String();

    zapra::test::TMemorySettings settings;
    settings.SetDrwBackgroundColor(0);
    // One box serves all the shots of the first loop. It is given the address of the settings,
    // which are declared before it and therefore outlive it.
    TDllDrawPaintbox box;
    box.SetSettings(&settings);
    box.resize(800, 600);

    struct Shot
    {
        const char *file;
        const char *support;
        std::int16_t configuration;
        // Runs between loading and drawing; it captures nothing because the values it changes are
        // in the program-wide records.
        std::function<void()> adjust;
    };
    const Shot shots[] = {
        {"paintbox-spring-hanger.png", "spring-hanger", 101, [] {}},
        {"paintbox-two-parts.png", "rod-hanger", 120, [] { PartList.Count = 2; }},
        {"paintbox-configuration-155.png", "spring-hanger", 155, [] {}},
        {"paintbox-turned-zoomed.png", "constant-hanger", 101,
         [] {
             Uebergabe2.Angle = 90;
             Uebergabe2.Zoom = 1.5F;
             Uebergabe2.PanX = 100;
         }},
        {"paintbox-import-errors.png", "spring-hanger", 101, [] { KFields.K_FMT_NR = 1; }},
        {"paintbox-non-standard.png", "spring-hanger", 101, [] { KFields.K_KONST_KZ[0] = u'X'; }},
    };
    int failures = 0;
    for (const Shot &shot : shots) {
        try {
            // Throws when the support cannot be loaded; that shot is then counted and skipped, so
            // no picture is taken of half-filled records.
            zapra::test::LoadDemoSupport(ZAPRA_SUPPORT_RECORDS_DIR, shot.support, graphics, shot.configuration);
        } catch (const std::exception &e) {
            std::fprintf(stderr, "%s: %s\n", shot.support, e.what());
            ++failures;
            continue;
        }
        // Must come after the load, so that the shot's own values are the last ones written before
        // the box draws.
        shot.adjust();
        box.SetPictVisible(true);
        // A new image has undefined pixels; render covers it because it has the box's own size,
        // 800 by 600.
        QImage image(box.size(), QImage::Format_RGB32);
        box.render(&image);
        const QString path = QDir(folder).filePath(QString::fromLatin1(shot.file));
        if (!image.save(path))
            ++failures;
        std::printf("%s\t%s\n", qPrintable(path), qPrintable(box.LastMessage()));
    }

    // The location plan dialog: pipe at 0° and 45°, a vertical pipe, the
    // steel attachment with distances and movements.
    struct PlanShot
    {
        const char *file;
        std::function<void()> adjust;
    };
    const PlanShot planShots[] = {
        {"location-plan-0.png", [] {}},
        {"location-plan-45.png", [] { KFields.K_ALPHA = 45; }},
        {"location-plan-vertical.png", [] { KFields.K_RICHTG_KZ = 2; }},
        {"location-plan-attachment.png",
         [] {
             KFields.K_SHOW_STEEL_ATTA = true;
             KFields.K_ST_ATTA_POS1 = 40;
             KFields.K_ST_ATTA_POS2 = -30;
             KFields.K_KOORAXES_DEF = 90;
             KFields.K_NORD_DIR = 30;
             KFields.K_WEG_X = 12;
             KFields.K_WEG_Y = -7;
         }},
    };
    for (const PlanShot &shot : planShots) {
        // Starts each shot from empty fields; otherwise the 45 degrees of the second shot would
        // still be set for the vertical pipe of the third.
        KFields = TKFields{};
        // Blanks the whole fixed-width field first, then copies at most its length: "1250" leaves
        // blanks from the fifth character on, and a longer text is cut.
        const auto set = [](auto &field, const char *text) {
            field.fill(u' ');
            for (std::size_t i = 0; text[i] && i < field.size(); ++i)
                field[i] = static_cast<char16_t>(text[i]);
        };
        set(KFields.K_ORT_1, "A");
        set(KFields.K_ORT_2, "B");
        set(KFields.K_ORT_3, "3");
        set(KFields.K_ORT_4, "4");
        set(KFields.K_OMASS_1, "1250");
        set(KFields.K_OMASS_2, "2750");
        set(KFields.K_BESCHRI_1, "N");
        set(KFields.K_BESCHRI_2, "E");
        shot.adjust();
        // Built after the fields are filled, and new for each shot, so no dialog state passes from
        // one picture to the next.
        TFLageplan plan;
        plan.show();
        const QString path = QDir(folder).filePath(QString::fromLatin1(shot.file));
        if (!plan.grab().save(path))
            ++failures;
        std::printf("%s\n", qPrintable(path));
    }

    // The add-item dialog over a parts grid of three parts and two extra
    // items, one row added.
    {
        // The titles are an ordinary row 0 here, so six rows are one of titles, three of parts and
        // two that hold just a position number for the extra items. The table is declared outside
        // the dialog that gets its address and outlives it.
        QTableWidget source(6, 8);
        const char *rows[6][8] = {{"No.", "Type", "Description", "Quantity", "Weight", "Material", "Dimension", "Price"},
                                  {"01", "29010300", "Spring hanger", "1", "12.40", "S235JR", "", "120.00"},
                                  {"02", "61002000", "Threaded rod", "1", "1.10", "S235JR", "L=850", "8.00"},
                                  {"03", "42102000", "Pipe clamp", "1", "4.94", "S235JR", "", "44.00"},
                                  {"04", "", "", "", "", "", "", ""},
                                  {"05", "", "", "", "", "", "", ""}};
        // setItem hands each new item to the table, which deletes it.
        for (int r = 0; r < 6; ++r)
            for (int c = 0; c < 8; ++c)
                source.setItem(r, c, new QTableWidgetItem(QString::fromLatin1(rows[r][c])));
        ExtraItemList = TExtraItemList{};
        // Entries count from 1, so a count of 2 covers Entry(1) and Entry(2).
        ExtraItemList.Count = 2;
        ExtraItemList.Entry(1).KE_BEZ = QStringLiteral("Paint, extra coat");
        ExtraItemList.Entry(1).KE_ANZ = 1;
        ExtraItemList.Entry(1).KE_PRS = 25;
        ExtraItemList.Entry(2).KE_BEZ = QStringLiteral("Name plate");
        ExtraItemList.Entry(2).KE_ANZ = 2;
        ExtraItemList.Entry(2).KE_GEW = 0.2;
        TFMIVGRAHPLUS dialog(nullptr, &source);
        dialog.show();
        dialog.Additem->click();
        const QString path = QDir(folder).filePath(QStringLiteral("extra-items.png"));
        if (!dialog.grab().save(path))
            ++failures;
        std::printf("%s\n", qPrintable(path));
    }

    // The small dialogs (without a project database: empty rows).
    {
        // Shows and grabs one dialog; it captures by reference, so a failed save here raises the
        // same counter as in the loops above.
        const auto save = [&](QWidget &w, const char *file) {
            w.show();
            const QString path = QDir(folder).filePath(QString::fromLatin1(file));
            if (!w.grab().save(path))
                ++failures;
            std::printf("%s\n", qPrintable(path));
        };
        TFMIVOPRJ titleBlock;
        save(titleBlock, "title-block-data.png");
        TFCHECKDWG checked;
        save(checked, "checked-by.png");
        TFKDN_REVIS revision;
        revision.KDM_REV_STR = QStringLiteral("B");
        save(revision, "revision.png");
        TFUPOSEDIT mark;
        save(mark, "hanger-mark.png");
        // The dialog below is given this string's address, so the string has to be declared first
        // and live as long as the dialog.
        QString text = QStringLiteral("Demo Power Plant");
        TFPRJDATAMOD field(nullptr, QStringLiteral("Customer"), &text);
        save(field, "project-data-field.png");
    }
    return failures == 0 ? 0 : 1;
}
