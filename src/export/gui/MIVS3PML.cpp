/*
 * Writes one .ZOF macro file for each chosen drawing whose hanger mark passes the checks, then
 * hands the macros written to the list file. The base form drives the run through the overrides
 * here: BeforeRows empties two lists, ExportRow fills them drawing by drawing, and AfterRows
 * writes the list file and shows the collected warnings. The catalogue choice is kept outside the
 * dialog in PdmsCatalogVersion4, which FormActivate reads and PDMS_KATA_VERSExit writes.
 */
#include "export/gui/MIVS3PML.h"
#include "common/LanguageModules.h"
#include "common/CommonTexts.h"

#include "common/ZA_MsgDlgBoxs.h"
#include "common/diafeld.h"
#include "data/config/uZapraV10Config.h"
#include "export/ExportNaming.h"
#include "export/ExportWriters.h"
#include "export/gui/RadioGroup.h"

#include <QComboBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QVBoxLayout>

TFMIVS3PML::TFMIVS3PML(QWidget *owner)
    : TBatchExportForm(owner, TFrameParts{})
{
    setObjectName(QStringLiteral("FMIVS3PML"));
    // Only drawings with a pipe clamp make a macro; the filter switched off
    // lists all drawings of the project.
    SetDefaultQuery(QStringLiteral("SELECT K_F_NR_AUS, K_NR, K_POS_NR, K_LFD_NR, K_CALC_NR, K_KDN_ZNR, K_NR_ANL, "
                                   "K_REVIS, K_BEARB, K_DAT_BEARB FROM KONSTR10\n"
                                   "where (K_RSL_NRN != 0)\n"
                                   "and (K_PRJINF_ID = :CurrentProjectId)"));
    SetFilterOffQuery(QStringLiteral("select * from KONSTR10 where K_PRJINF_ID = :CurrentProjectId"));

    ROT_PG4 = new TExportRadioGroup(QStringLiteral("Direction of clamps"),
                                    {QStringLiteral("standard"), QStringLiteral("rotated by 90\u00b0")}, 1, Panel1);
    ROT_PG4->setObjectName(QStringLiteral("ROT_PG4"));
    ROT_PG4->SetItemIndex(0);
    PDMS_KATA_VERS = new QComboBox(Panel1);
    PDMS_KATA_VERS->setObjectName(QStringLiteral("PDMS_KATA_VERS"));
    PDMS_KATA_VERS->setToolTip(QStringLiteral("Version of PDMS catalog"));
    PDMS_KATA_VERS->addItems({QStringLiteral("TRAVIK3.0"), QStringLiteral("TRAVIK4.0")});
    // The cast needs Panel1 to have a QHBoxLayout. Positions 3 and 4 count from the widgets the
    // base form has already put there, so a change of that strip moves these two controls.
    auto *strip = static_cast<QHBoxLayout *>(Panel1->layout());
    strip->insertWidget(3, ROT_PG4);
    strip->insertWidget(4, PDMS_KATA_VERS);
    PDMS_KATA_VERS->installEventFilter(this);
    // A tool button takes no focus, so the choice also counts as made when
    // it is picked, not only when the box is left.
    connect(PDMS_KATA_VERS, &QComboBox::activated, this, [this] { PDMS_KATA_VERSExit(); });
}

QString TFMIVS3PML::DialogSubTitle() const
{
    return LoadResString({65334, "PML-Dateien f\u00fcr PDMS erstellen"});
}

QString TFMIVS3PML::StoredFolder() const
{
    return ZapraConfig().Settings().GetPath3D();
}

void TFMIVS3PML::StoreSettings()
{
    ISettings &settings = ZapraConfig().Settings();
    // The same stored folder serves the ITM and Z3D dialogs, so a folder chosen here is also the
    // one they start with.
    settings.SetPath3D(Folder());
    settings.SetDXF_Filename(DateiNameIdx->currentIndex());
    settings.Save();
}

void TFMIVS3PML::FormActivate()
{
    TBatchExportForm::FormActivate();
    // Index 1 is TRAVIK4.0. Setting the index from code does not send activated, so loading the
    // box does not count as a choice by the user.
    PDMS_KATA_VERS->setCurrentIndex(PdmsCatalogVersion4 ? 1 : 0);
}

void TFMIVS3PML::PDMS_KATA_VERSExit()
{
    PdmsCatalogVersion4 = PDMS_KATA_VERS->currentIndex() != 0;
}

bool TFMIVS3PML::eventFilter(QObject *watched, QEvent *event)
{
    // The focus loss is only watched here; whether the event goes on to the box is left to the
    // base filter.
    if (watched == PDMS_KATA_VERS && event->type() == QEvent::FocusOut)
        PDMS_KATA_VERSExit();
    return TBatchExportForm::eventFilter(watched, event);
}

QString TFMIVS3PML::ProgressCaption() const
{
    return QStringLiteral("ZOF/PML-Files erzeugen");
}

QString TFMIVS3PML::ProgressLabel(int i, int n) const
{
    return LoadResString(commontexts::RowOfRows).arg(i).arg(n);
}

void TFMIVS3PML::BeforeRows()
{
    // The dialog can run more than once while it is open; without this the next list file would
    // name the macros of the earlier run again.
    fMacroList.clear();
    fWarnings.clear();
}

void TFMIVS3PML::AfterRows()
{
    // The call is made even when no macro was written, and before the warnings, so the list does
    // not wait for the user to close the message.
    WriteImportZofList(Folder(), fMacroList);
    if (!fWarnings.isEmpty())
        FormMsgWarningOk(this, fWarnings.join(u'\n'));
}

void TFMIVS3PML::ExportRow(int, int, const QString &keyText, const QString &mark)
{
    // The mark becomes the element name in the plant-design program.
    const QString trimmed = mark.trimmed();
    // A refused drawing gets its own message and returns before WriteOneFile, so it leaves neither
    // a file nor an entry in the list.
    if (trimmed.isEmpty()) {
        FormMsgErrorOk(this, QStringLiteral("ZAPRA #") + keyText + QStringLiteral(" : ")
                                 + QStringLiteral("ZOF file needs ATTA name (Hanger mark number) !"));
        return;
    }
    if (!IsFreeOfSpecialChars(trimmed)) {
        FormMsgErrorOk(this, QStringLiteral("ZAPRA \"") + trimmed + QStringLiteral("\" : ")
                                 + QStringLiteral("No spaces or special characters allowed within ATTA name (Hanger "
                                                  "mark number) !"));
        return;
    }
    const QString fileName = MacroBaseOf(mark, keyText, NamesByHangerMark()) + QStringLiteral(".ZOF");
    WriteOneFile(keyText, fileName, true, [this](const QString &path) {
        const TExportWriters &writers = ExportWriters();
        if (!writers.WritePlantMacroFile)
            ThrowWriterMissing("of ZOF macro files");
        writers.WritePlantMacroFile(path, ROT_PG4->ItemIndex(), true);
        // Added only after the writer has returned: a macro whose writing throws is not listed. In
        // PDMS the $m/ prefix runs the macro file named after it.
        fMacroList << QStringLiteral("$m/") + path;
        if (writers.PlantMacroFileWarnings)
            fWarnings << writers.PlantMacroFileWarnings();
    });
}

#include "moc_MIVS3PML.cpp"
