/*
 * Puts the DXF specifics on top of a batch export form: the check of the settings row, the way
 * into the settings editor, and the work done for one drawing. TEC_VERSION comes from the
 * configuration, may be replaced by the editor, is handed to the file writer with each drawing and
 * is written back by StoreSettings. At the start of a run BeforeRows loads the DXF settings, after
 * which ExportRow handles one drawing at a time. Two flags guard the flow: fInActivate stops
 * nested activations, and fOverwriteAll remembers an "All" answer within one run.
 */
#include "export/gui/MIVS3.h"

#include "common/ArrayOfChar.h"
#include "common/ZA_MsgDlgBoxs.h"
#include "common/gui/FPROGRESS.h"
#include "data/DM_ZAPRA_GLOBDAT.h"
#include "data/catalogue/ABHGNR.h"
#include "data/config/uZapraV10Config.h"
#include "data/store/KFields.h"
#include "data/store/uSupportRecordStore.h"
#include "export/DXF_DLL.h"
#include "export/DxfDrawing.h"
#include "export/DxfSettings.h"
#include "export/ExportNaming.h"
#include "export/gui/MIVS3O.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QPushButton>
#include <QStatusBar>
#include <QToolButton>

TFMIVS3::TFMIVS3(QWidget *owner)
    : TBatchExportForm(owner, TFrameParts{true, false})
{
    setObjectName(QStringLiteral("FMIVS3"));
    NachLinks->setObjectName(QStringLiteral("NACHLINKS"));
    // The index of the chosen item is what StoreSettings saves, so the order of these two texts
    // must not change.
    DateiNameIdx->clear();
    DateiNameIdx->addItems({QStringLiteral("ZAPRA-N0."), QStringLiteral("Hanger mark no.")});
    Settings = AddToolButton("Settings", QStringLiteral("Set"), QStringLiteral("DXF-Settings"));
    CheckBox1 = new QCheckBox(QStringLiteral("No Weld Symbol"), Panel1);
    CheckBox1->setObjectName(QStringLiteral("CheckBox1"));
    static_cast<QHBoxLayout *>(Panel1->layout())->insertWidget(3, CheckBox1);
    connect(Settings, &QToolButton::clicked, this, [this] { SettingsClick(); });
}

QString TFMIVS3::DialogSubTitle() const
{
    return QStringLiteral("Create DXF formatted drawings");
}

void TFMIVS3::FormCreate()
{
    TEC_VERSION = ZapraConfig().Settings().GetDXF_TEC_VER();
    TBatchExportForm::FormCreate();
}

QString TFMIVS3::StoredFolder() const
{
    return ZapraConfig().Settings().GetDXFPath();
}

void TFMIVS3::StoreSettings()
{
    ISettings &settings = ZapraConfig().Settings();
    settings.SetDXFPath(Folder());
    settings.SetDXF_Filename(DateiNameIdx->currentIndex());
    settings.SetDXF_TEC_VER(TEC_VERSION);
    settings.Save();
}

void TFMIVS3::FormActivate()
{
    // The message boxes and the editor opened below can activate this window again; the flag makes
    // such a nested call return at once.
    if (fInActivate || DM_ZAPRA_GLOBDAT == nullptr)
        return;
    fInActivate = true;
    // Clears the flag on every way out, including the returns inside the catch blocks.
    struct Reset
    {
        bool &flag;
        ~Reset() { flag = false; }
    } reset{fInActivate};
    bool complete = false;
    try {
        complete = CheckDxfCfg(DM_ZAPRA_GLOBDAT->DXF_CFG);
    } catch (const EDxfSettingsError &e) {
        // A table of another shape: the dialog cannot be used.
        for (QWidget *w : std::initializer_list<QWidget *>{Panel5, Panel6, Settings, Selktion, DateiNameIdx})
            w->setEnabled(false);
        MsgErrorOk(QString::fromUtf8(e.what()));
        return;
    } catch (const std::exception &e) {
        MsgErrorOk(QString::fromUtf8(e.what()));
        return;
    }
    if (!complete) {
        FormMsgErrorOk(this, QStringLiteral("DXF settings are not correct!"));
        SettingsClick();
    }
}

void TFMIVS3::SettingsClick()
{
    if (Running())
        return;
    if (OpenSettingsEditor) {
        OpenSettingsEditor(*this);
        return;
    }
    try {
        // The editor's constructor throws when the database or the settings row is missing. It
        // runs before hide(), so the dialog is still visible when the message appears.
        auto editor = std::make_unique<TFMIVS3O>(this, TEC_VERSION);
        editor->SetSizeAndState(SizeAndState());
        hide();
        // Declared after the editor and therefore destroyed before it, so the editor's size can
        // still be read. It also brings the dialog back when exec() throws.
        struct ShowAgain
        {
            TFMIVS3 *form;
            TFMIVS3O *editor;
            ~ShowAgain()
            {
                form->SetSizeAndState(editor->SizeAndState());
                form->show();
            }
        } showAgain{this, editor.get()};
        editor->exec();
        // Without a successful save in the editor this is the same value that was passed in.
        TEC_VERSION = editor->TecVersion();
    } catch (const std::exception &e) {
        MsgErrorOk(QString::fromUtf8(e.what()));
    }
}

QString TFMIVS3::ProgressCaption() const
{
    return QStringLiteral("Create DXF");
}

void TFMIVS3::SetUpProgress(int n)
{
    Progress()->ProgressBar1->SetMin(0);
    Progress()->ProgressBar1->SetMax(n);
    Progress()->ProgressBar1->SetPosition(0);
    Progress()->ProgressBar1->SetStep(1);
}

void TFMIVS3::SetRunControlsEnabled(bool enabled)
{
    Settings->setEnabled(enabled);
    if (enabled)
        SetStatusPanel0(QStringLiteral(" "));
}

void TFMIVS3::BeforeRows()
{
    // An "All" answer holds for one run only.
    fOverwriteAll = false;
    if (DM_ZAPRA_GLOBDAT == nullptr)
        throw std::runtime_error("The global database is not open.");
    LeseDXF_CFG(DM_ZAPRA_GLOBDAT->DXF_CFG);
}

void TFMIVS3::ExportRow(int, int, const QString &keyText, const QString &mark)
{
    ExportBaseName = ExportPath(Folder(), ExportBaseOf(mark, keyText, NamesByHangerMark()));
    // Stepping before the checks below counts skipped drawings too, so with n rows the bar still
    // reaches its maximum n.
    StepProgress();
    ProcessPendingMessages();
    CurrentSupportKeyText = keyText;
    ClearSupportRecord();
    ReadSupportRecord();
    // Such a drawing is passed over silently, with no message and no entry in the report.
    if (KFields.K_FMT_NR > 0)
        return;
    // The test goes by base name, whatever the extension. No skips this drawing, Yes overwrites
    // this one, All also silences the question for the following ones.
    if (!fOverwriteAll && FileWithBaseExists(ExportBaseName)) {
        const QString name = QFileInfo(ExportBaseName).fileName();
        const int answer =
            FormMsgWarningYesNoAll(this, QStringLiteral("Files with name %1.* already exists! Overwrite?").arg(name));
        if (answer == mrNo)
            return;
        if (answer == mrAll)
            fOverwriteAll = true;
    }
    ABHGLesen(KFields.K_A_NR);
    const TExportWriters &writers = ExportWriters();
    if (!writers.WriteDxfFileSet)
        ThrowWriterMissing("of DXF drawings");
    // The drawing as the closing box names it: number and hanger mark.
    QString drawing = DrawingNumberFromKeyText(keyText);
    // Number 120 with hanger mark H7 gives "120 (H7)"; without a mark it stays "120".
    if (const QString hangerMark = ArrayOfCharToString(KFields.K_POS_NR); !hangerMark.isEmpty())
        drawing += QStringLiteral(" (") + hangerMark + u')';
    // The count is taken before the writer runs, so a difference afterwards belongs to this
    // drawing alone.
    const int libraryMessages = DxfLibraryMessageCount();
    try {
        writers.WriteDxfFileSet(TDxfExportOptions{CheckBox1->isChecked(), TEC_VERSION});
    } catch (const EDxfPictureEmpty &e) {
        // This drawing has no DXF file; the others are still written.
        FormMsgErrorOk(this, QString::fromUtf8(e.what()));
        ReportNotWritten(drawing + QStringLiteral(": no DXF file"));
        return;
    }
    // The picture library's messages were shown as they came; the file was
    // written with what the library could draw.
    if (DxfLibraryMessageCount() != libraryMessages)
        ReportNotWritten(drawing + QStringLiteral(": DXF file written without all of the picture"));
}

#include "moc_MIVS3.cpp"
