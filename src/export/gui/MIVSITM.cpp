/*
 * Writes one .ITM script per chosen drawing through the writer registered in ExportWriters. The
 * base form drives the run: BeforeRows clears the warnings, ExportRow adds those of each file, and
 * AfterRows shows them together in one message. The output folder is the 3D path of the settings,
 * which the ZOF and Z3D dialogs use too.
 */
#include "export/gui/MIVSITM.h"

#include "common/ZA_MsgDlgBoxs.h"
#include "data/config/uZapraV10Config.h"
#include "export/ExportNaming.h"
#include "export/ExportWriters.h"

#include <QCheckBox>
#include <QComboBox>

TFMIVSITM::TFMIVSITM(QWidget *owner)
    : TBatchExportForm(owner, TFrameParts{})
{
    setObjectName(QStringLiteral("FMIVSITM"));
}

QString TFMIVSITM::DialogSubTitle() const
{
    return QStringLiteral("Create ITM files for SupportModeler");
}

QString TFMIVSITM::StoredFolder() const
{
    return ZapraConfig().Settings().GetPath3D();
}

void TFMIVSITM::StoreSettings()
{
    ISettings &settings = ZapraConfig().Settings();
    settings.SetPath3D(Folder());
    settings.SetDXF_Filename(DateiNameIdx->currentIndex());
    settings.Save();
}

QString TFMIVSITM::ProgressCaption() const
{
    return QStringLiteral("Create ITM-files");
}

void TFMIVSITM::BeforeRows()
{
    // Warnings of an earlier run in the same dialog must not show up again.
    fWarnings.clear();
}

void TFMIVSITM::AfterRows()
{
    if (!fWarnings.isEmpty())
        FormMsgWarningOk(this, fWarnings.join(u'\n'));
}

void TFMIVSITM::ExportRow(int, int, const QString &keyText, const QString &mark)
{
    FileName = ExportBaseOf(mark, keyText, NamesByHangerMark()) + QStringLiteral(".ITM");
    WriteOneFile(keyText, FileName, false, [this](const QString &path) {
        const TExportWriters &writers = ExportWriters();
        // The writer is a replaceable entry that may be unset, so it is tested before the call.
        if (!writers.WriteItmFile)
            ThrowWriterMissing("of ITM script files");
        writers.WriteItmFile(path, DateiNameIdx->currentIndex());
        if (writers.ItmFileWarnings)
            fWarnings << writers.ItmFileWarnings();
    });
}

#include "moc_MIVSITM.cpp"
