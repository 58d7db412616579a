/*
 * Fills global records with fixed values, so a sheet can be drawn without a database or a
 * calculation behind it. The sheet data go into KFields and PrintSettings, while the parts list is
 * built from Uebergabe1 and PartList.Count, which must already be filled. LoadDemoSupport does
 * that, but it also resets KFields, so it has to run before FillDemoSheetData. The logo shares no
 * state with the rest and is returned as bytes.
 */
#pragma once

// A demo drawing sheet's data beside the drawing records of a demo support:
// location plan, title block, loads and print options, a parts list for the
// support's parts with one extra item, and a customer logo. For the sheet
// gallery and the sheet benchmark.

#include "SheetsTestSupport.h"

#include "common/btlname_rc.h"
#include "common/diafeld.h"
#include "data/store/KONETR.h"

#include <QBuffer>
#include <QFont>
#include <QImage>
#include <QPainter>

namespace zapra::test {

/// Location plan, title block and load data of a demo sheet.
inline void FillDemoSheetData(bool imperial)
{
    KFields.K_ALPHA = 30;
    KFields.K_NORD_DIR = 20;
    KFields.K_KOORAXES_DEF = 0;
    SetChars(KFields.K_BESCHRI_1, QStringLiteral("N"));
    SetChars(KFields.K_BESCHRI_2, QStringLiteral("E"));
    SetChars(KFields.K_ORT_1, QStringLiteral("A"));
    SetChars(KFields.K_ORT_2, QStringLiteral("B"));
    SetChars(KFields.K_ORT_3, QStringLiteral("3"));
    SetChars(KFields.K_ORT_4, QStringLiteral("4"));
    SetChars(KFields.K_OMASS_1, QStringLiteral("1250"));
    SetChars(KFields.K_OMASS_2, QStringLiteral("2750"));
    SetChars(KFields.K_OMASS_3, QStringLiteral("900"));
    SetChars(KFields.K_OMASS_4, QStringLiteral("1100"));
    // Clears all eight inch texts first, so a metric call after an imperial one keeps none of
    // them.
    for (auto *f : {&KFields.K_OMASS_A_I, &KFields.K_OMASS_B_I, &KFields.K_OMASS_C_I, &KFields.K_OMASS_D_I,
                    &KFields.K_OMASS_X_I, &KFields.K_OMASS_Y_I, &KFields.K_OMASS_U_I, &KFields.K_OMASS_V_I})
        SetChars(*f, QString());
    // The inch texts match the metric ones above: 1250 / 25.4 = 49.21 in, about 4'-1 1/4", and
    // 2750 / 25.4 = 108.27 in, about 9'-0 1/4". The other six stay empty in imperial too.
    if (imperial) {
        SetChars(KFields.K_OMASS_A_I, QStringLiteral("4'-1 1/4\""));
        SetChars(KFields.K_OMASS_B_I, QStringLiteral("9'-0 1/4\""));
    }
    KFields.K_SHOW_STEEL_ATTA = true;
    KFields.K_ST_ATTA_POS1 = 30;
    KFields.K_ST_ATTA_POS2 = 20;
    SetChars(KFields.K_OMASS_X, QStringLiteral("400"));
    SetChars(KFields.K_OMASS_Y, QStringLiteral("850"));
    SetChars(KFields.K_OMASS_U, QStringLiteral("310"));
    SetChars(KFields.K_OMASS_V, QStringLiteral("290"));
    SetChars(KFields.K_KOOR_MOV_N, QStringLiteral("12"));
    SetChars(KFields.K_KOOR_MOV_S, QStringLiteral("0"));
    SetChars(KFields.K_KOOR_MOV_E, QStringLiteral("25.4"));
    SetChars(KFields.K_KOOR_MOV_W, QStringLiteral("-5"));
    KFields.K_KRZ_BEZ_V = QStringLiteral("Z");
    KFields.K_KRZ_BEZ_H = QStringLiteral("X");
    KFields.K_KRZ_BEZ_L = QStringLiteral("Y");
    KFields.K_WEG_X = 12;
    KFields.K_WEG_Y = -8;
    KFields.K_WEG_Z = 35;

    KFields.K_NR = 4;
    KFields.K_LFD_NR = 17;
    SetChars(KFields.K_NR_ANL, QStringLiteral("A1"));
    SetChars(KFields.K_KDN_REVIS, QStringLiteral("B"));
    SetChars(KFields.K_KDN_ZNR, QStringLiteral("PS-4711-022"));
    SetChars(KFields.K_POS_NR, QStringLiteral("H-1024"));
    SetChars(KFields.K_VER, QStringLiteral("10.0.0.0"));
    SetChars(KFields.K_CALC_NR, QStringLiteral("CP 230"));
    KFields.K_KD_KOM_NR_1 = 12;
    KFields.K_KD_KOM_NR_2 = 345;
    KFields.K_KD_KOM_NR_3 = 6;
    KFields.K_SCHRIFT_1 = QStringLiteral("Demo Engineering Ltd.");
    KFields.K_SCHRIFT_2 = QStringLiteral("Plant Design");
    KFields.K_NAME = QStringLiteral("Pipe Supports");
    KFields.K_BEST = QStringLiteral("Demo Power Plant");
    KFields.K_ANL = QStringLiteral("Unit 2");
    KFields.K_SYS = QStringLiteral("Main steam");
    KFields.K_BEST_KOM_NR = QStringLiteral("K-2026-17");
    KFields.K_BEST_NR = QStringLiteral("PO 88125");
    KFields.K_BEARB = QStringLiteral("J. Doe");
    KFields.K_DAT_BEARB = 46300;
    KFields.K_PRUEF = QStringLiteral("R. Roe");
    KFields.K_DAT_PRUEF = 46301;
    KFields.K_INFO1 = QStringLiteral("Demo sheet");
    KFields.K_LAST = 12.5;
    KFields.K_LAST_WARM_RES = 12.1;
    KFields.K_LAST_KALT_RES = 13.4;
    KFields.K_RDM = 273;
    KFields.K_DAEMMST = 100;
    KFields.K_TEM = 350;
    KFields.K_ARBWEG = -40;
    KFields.K_FDIFF_EFF = 8;
    KFields.K_FDR_RATE = 95.5;
    KFields.K_BLOCKIER = 20;
    KFields.K_WEG_EFF = 38.2;
    KFields.K_RES_ACTUAL_S_TOP = 10;
    KFields.K_RES_ACTUAL_S_BUT = 12;
    KFields.K_ABHG_ANZ = 2;
    SetChars(KFields.K_LOOK_KZ, QStringLiteral("N"));
    KFields.K_EINH_KZ = imperial;
    KFields.K_KATA_KZ = imperial;

    // Starts from defaults, so print options set by an earlier caller don't carry over; the three
    // below then follow the unit system.
    PrintSettings = TPrintSettings{};
    PrintSettings.DRCK_EH_KZ = imperial ? u'C' : u'A';
    PrintSettings.DRCK_GEW_KZ = !imperial;
    PrintSettings.DRCK_DIM_KZ = !imperial;
}

/// Parts-list rows for the parts of the drawing records.
inline void FillDemoPartList()
{
    // List rows count from 1 and drawing items from 0, so row 1 reads Items[0]. Rows above 24 are
    // left untouched even when Count is larger.
    for (int i = 1; i <= PartList.Count && i <= 24; ++i) {
        const TUebergabe1Item &item = Uebergabe1.Items[i - 1];
        QString type;
        // Takes at most eight characters and stops at the first blank or terminator, so an empty
        // code gives an empty type.
        for (int c = 0; c < 8 && item.TypeCode[c] > u' '; ++c)
            type += QChar(item.TypeCode[c]);
        PartList.KB_POS[i] = static_cast<std::int16_t>(i);
        QString kbez = type.left(2);
        try {
            BtlKbezIdToName(kbez);
        } catch (const std::exception &) {
            // A prefix the lookup rejects by throwing gets this one instead, so the row is still
            // filled; KB_BTL_ZUS keeps the full type code either way.
            kbez = QStringLiteral("11");
        }
        PartList.KB_KBEZ[i] = kbez;
        PartList.KB_BTL_ZUS[i] = type;
        // Only row 2 has a length, in both units: 850 / 25.4 = 33.46, about 33 1/2 inches.
        PartList.KB_ZUS[i] = i == 2 ? QStringLiteral("L=850") : QString();
        PartList.KB_ZUS_I[i] = i == 2 ? QStringLiteral("L=33 1/2\"") : QString();
        PartList.KB_ANZ[i] = 1;
        PartList.KB_GEW[i] = 1.234 * i;
        // Row 3 has a price of zero among priced rows: 10, 20, 0, 40.
        PartList.KB_PRS[i] = i == 3 ? 0.0 : 10.0 * i;
        // Cycles through 1 to 3, starting with 2: rows 1 to 4 get 2, 3, 1, 2.
        PartList.KB_WST[i] = static_cast<std::int16_t>(i % 3 + 1);
    }
    // Emptied first, so repeated calls still leave exactly one extra item.
    ExtraItemList = TExtraItemList{};
    ExtraItemList.Count = 1;
    ExtraItemList.Entry(1).KE_BEZ = QStringLiteral("Paint, extra coat");
    ExtraItemList.Entry(1).KE_BTL_ZUS = QStringLiteral("PAINT-2");
    ExtraItemList.Entry(1).KE_ANZ = 1;
    ExtraItemList.Entry(1).KE_GEW = 0.5;
    ExtraItemList.Entry(1).KE_PRS = 25;
}

/// A customer logo as its stored bytes (PNG).
inline QByteArray DemoCustomerLogo()
{
    QImage image(480, 160, QImage::Format_ARGB32);
    // A new QImage holds uninitialised pixels; the fill also gives the logo its transparent
    // background.
    image.fill(Qt::transparent);
    {
        // The inner block ends the painter before the image is saved.
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        p.setBrush(QColor(170, 30, 30));
        p.setPen(Qt::NoPen);
        p.drawRoundedRect(QRectF(10, 20, 120, 120), 20, 20);
        QFont font(QStringLiteral("Liberation Sans"));
        // A size in pixels keeps the lettering independent of the screen's resolution.
        font.setPixelSize(64);
        font.setBold(true);
        p.setFont(font);
        // Text is drawn with the pen, which was switched off to leave the square without an
        // outline.
        p.setPen(QColor(60, 60, 60));
        p.drawText(QRectF(150, 20, 330, 120), Qt::AlignVCenter | Qt::AlignLeft, QStringLiteral("DEMO"));
        p.setPen(Qt::white);
        // Uses the square's own rectangle, so the white letter is centred on it; it must come
        // after the square to stay visible.
        p.drawText(QRectF(10, 20, 120, 120), Qt::AlignCenter, QStringLiteral("D"));
    }
    QByteArray bytes;
    // The buffer writes straight into bytes, which therefore has to outlive it.
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // The format is named because a buffer has no file suffix to derive it from.
    image.save(&buffer, "PNG");
    return bytes;
}

} // namespace zapra::test
