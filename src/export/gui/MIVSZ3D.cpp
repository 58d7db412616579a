/*
 * Writes one .Z3D model file per chosen drawing through the writer registered in ExportWriters.
 * The base form drives the run and calls ExportRow for a drawing, which builds the file name and
 * passes on the PelicanForge choice. The folder is read from and stored to the 3D path of the
 * settings, shared with the ZOF and ITM dialogs.
 */
#include "export/gui/MIVSZ3D.h"
#include "common/LanguageModules.h"
#include "common/CommonTexts.h"

#include "data/config/uZapraV10Config.h"
#include "export/ExportNaming.h"
#include "export/ExportWriters.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>

TFMIVSZ3D::TFMIVSZ3D(QWidget *owner)
    : TBatchExportForm(owner, TFrameParts{})
{
    setObjectName(QStringLiteral("FMIVSZ3D"));
    Selktion->setText(LoadResString(commontexts::Selection));
    forPelForge = new QCheckBox(QStringLiteral("For use with PelicanForge"), Panel1);
    forPelForge->setObjectName(QStringLiteral("forPelForge"));
    // Needs a QHBoxLayout on Panel1; position 3 counts from the widgets the base form put there.
    static_cast<QHBoxLayout *>(Panel1->layout())->insertWidget(3, forPelForge);
}

QString TFMIVSZ3D::DialogSubTitle() const
{
    return LoadResString({65333, "Z3D Dateien f\u00fcr PDS erstellen"});
}

QString TFMIVSZ3D::StoredFolder() const
{
    return ZapraConfig().Settings().GetPath3D();
}

void TFMIVSZ3D::StoreSettings()
{
    ISettings &settings = ZapraConfig().Settings();
    settings.SetPath3D(Folder());
    settings.SetDXF_Filename(DateiNameIdx->currentIndex());
    settings.Save();
}

QString TFMIVSZ3D::ProgressCaption() const
{
    return QStringLiteral("Create Z3D-files");
}

void TFMIVSZ3D::ExportRow(int, int, const QString &keyText, const QString &mark)
{
    FileName = ExportBaseOf(mark, keyText, NamesByHangerMark()) + QStringLiteral(".Z3D");
    WriteOneFile(keyText, FileName, false, [this](const QString &path) {
        const TExportWriters &writers = ExportWriters();
        if (!writers.WriteSupportModelFile)
            ThrowWriterMissing("of Z3D model files");
        // The check box is read anew for each file, not once per run.
        writers.WriteSupportModelFile(path, forPelForge->isChecked(), true);
    });
}

#include "moc_MIVSZ3D.cpp"
