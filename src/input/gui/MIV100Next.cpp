// The input form's "Next" (checks, collection, copy into the K fields,
// calculation, correction proposals), the store of a support that cannot be
// designed, the options dialog and the support data file.

#include "input/gui/MIV100.h"

#include "input/gui/ufrmDesignInput.h"
#include "input/gui/ufrmMessages.h"
#include "input/uSettingCopyTable.h"
#include "input/uSupportDataFile.h"

#include "TRAVIK_PACKAGE/mmUncEdit.h"
#include "calc/Miv15Warten.h"
#include "calc/gui/Miv15WartenGui.h"
#include "calc/uCalcState.h"
#include "common/FixedField.h"
#include "common/ZA_MsgDlgBoxs.h"
#include "common/ProgramExit.h"
#include "common/diafeld.h"
#include "common/uDistUtils.h"
#include "data/DM_ZAPRA_GLOBDAT.h"
#include "data/DM_ZAPRA_PRJDB.h"
#include "data/catalogue/ABHGNR.h"
#include "data/config/uZapraV10Config.h"
#include "data/store/KFields.h"
#include "data/store/KONBTL.h"
#include "data/store/KONETR.h"
#include "data/store/uHangerMarks.h"
#include "data/store/uPartBuffer.h"
#include "data/store/uSupportRecordStore.h"
#include "forms/MIVO.h"
#include "platform/db/Transaction.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>

#include <cmath>

namespace {

/// Fills "%s"/"%d" placeholders in order.
QString Fill(QString text, const QStringList &values)
{
    for (const QString &value : values) {
        const qsizetype s = text.indexOf(QLatin1String("%s"));
        const qsizetype d = text.indexOf(QLatin1String("%d"));
        qsizetype at = s < 0 ? d : d < 0 ? s : std::min(s, d);
        if (at < 0)
            break;
        text.replace(at, 2, value);
    }
    return text;
}

bool IsYes(int answer)
{
    return BaseModalResult(answer) == mrYes;
}

bool IsOk(int answer)
{
    return BaseModalResult(answer) == mrOk;
}

/// The measure of a record: millimetres, degrees Celsius, kN or the number.
double MeasureOf(const TsettingsRecord &record)
{
    switch (record.DataType) {
    case dtDistance: return record.DistValue.MMvalue;
    case dtTemperature: return record.TempValue.CelsiusValue;
    case dtLoad: return record.LoadValue.KNValue;
    case dtHotColdLoad: return record.HotColdLoadValue.Load.KNValue;
    case dtInteger: return record.IntValue;
    case dtFloat: return record.FloatValue;
    default: return 0;
    }
}

/// The text of a proposed length in the support's unit system.
QString ProposalText(long double mm)
{
    return DistanceDisplayText(KFields.K_EINH_KZ, true, false, mm);
}

/// The form's hanger status panel for the calculation. The run drops a
/// preselected type that does not take the load and designs without it: the
/// form drops it too, so that the status bar, the reset button and the next
/// Next agree. A run stopped by a selection (a height the user is asked to
/// correct) says "AUTO" as well, but the user's type stands: accepting the
/// proposal designs with it again, and the status bar keeps saying so.
class TPreselectionStatusPanel : public ICalculationStatusPanel
{
public:
    explicit TPreselectionStatusPanel(TFMIV100 &form) : m_form(form) {}
    void SetText(const QString &text) override
    {
        const TfrmHangerType *hanger = HangerFrame();
        if (hanger == nullptr || !hanger->myHangerPreSelRec.xVGB_KZ)
            m_form.StatusHangerState->setText(text);
    }
    void PreselectionDropped() override
    {
        TfrmHangerType *hanger = HangerFrame();
        if (hanger != nullptr && hanger->myHangerPreSelRec.xVGB_KZ)
            hanger->DHPClick();
    }

private:
    TfrmHangerType *HangerFrame() const
    {
        auto *input = qobject_cast<TfrmStaticInput *>(m_form.frmInput);
        return input != nullptr ? input->frmHangerType1 : nullptr;
    }

    TFMIV100 &m_form;
};

} // namespace

// ---------------------------------------------------------------- Next

void TFMIV100::WeiterClick()
{
    // Message boxes give the focus back to the form; that activation must
    // not refresh the form while Next runs.
    const bool activationWas = fActivationAttached;
    fActivationAttached = false;
    struct TRestore
    {
        bool &flag;
        bool value;
        ~TRestore() { flag = value; }
    } restore{fActivationAttached, activationWas};

    if (!CheckAndGetInputData())
        return;
    try {
        CopyFrameData2_K_fields();
    } catch (const std::exception &e) {
        // A value that cannot go into the support record: say which, and
        // leave the form open (silently doing nothing would leave the user
        // guessing).
        FormMsgErrorOk(this, QString::fromUtf8(e.what()));
        return;
    }
    if (!Check_K_Field_InputValues())
        return;

    const int configuration = ABHG_NR->Value() + ABHG_GROUP_100;
    int r = 0;
    if (RunCalculation) {
        r = RunCalculation(configuration);
    } else {
        TCalculationFormWindow window(this);
        TPreselectionStatusPanel panel(*this);
        r = CalculateSupport(&window, &panel, 0, MatRohrbuegel_ItemIndex, true, configuration);
    }

    if (r >= 1 && !Calc.CorrectionField.isEmpty())
        OfferCorrection();

    if (r < 5) {
        try {
            ZapraConfig().Settings().SetNotationsAsDefault(fbUseCotesLastChoice);
        } catch (const std::exception &) {
            // Without a readable configuration (a form made by a batch tool)
            // the choice is simply not kept.
        }
        AcceptStep();
        return;
    }
    --ein_zwei_drei;
    while (QApplication::overrideCursor() != nullptr)
        QApplication::restoreOverrideCursor();
    if (ein_zwei_drei <= 0) {
        if (IsYes(FormMsgConfirmYesNo(this, LoadResString(SNoStandardDesign) + QStringLiteral("\r") +
                                                LoadResString(SStoreInputData))))
            SaveNonStandard();
        ein_zwei_drei = 3;
    }
}

void TFMIV100::OfferCorrection()
{
    const QString name = Calc.CorrectionField;
    const long double value = Calc.CorrectionValue;
    const auto field = [this](int i) { return i >= 1 && i <= 8 ? EditFeld[i] : nullptr; };
    if (name == QLatin1String("Width")) {
        TmmUncEdit *width = field(Zaehler + 1);
        if (width == nullptr || BX <= 0)
            return;
        if (IsOk(MsgConfirmOkCancel(Fill(LoadResString(SOverrideWidth), {ProposalText(value)})))) {
            width->SetMM(value);
            ein_zwei_drei = 4;
        }
        return;
    }
    if (name.startsWith(QLatin1String("DimEdit_"))) {
        bool isNumber = false;
        const int i = name.mid(8).toInt(&isNumber);
        // Digits that name no field: nothing to propose.
        if (!isNumber || field(i) == nullptr)
            return;
        int j = -1;
        if (ConfigurationLetter(7) == u'B')
            j = myK_ST_E_6 ? 1 : ConfigurationLetter(5) == u'D' ? 3 : 2;
        if (Calc.ConstantHangerChosen && j == i && ConfigurationLetter(4) != u'R' && !KFields.K_CONSTANT_DESIGN_KZ) {
            if (IsYes(MsgConfirmYesNo(LoadResString(SLowProfileQuestion))))
                BroadcastSettingChanged(this, GUI_CONSTANT_DESIGN, MakeBooleanSetting(true));
            return;
        }
        if (IsOk(MsgConfirmOkCancel(Fill(LoadResString(SOverrideInputValue), {QString::number(i), ProposalText(value)})))) {
            field(i)->SetMM(value);
            ein_zwei_drei = 4;
        }
        return;
    }
    if (name == QLatin1String("Range")) {
        TmmUncEdit *first = field(1);
        if (first == nullptr)
            return;
        if (first->MM() < value &&
            IsOk(MsgConfirmOkCancel(Fill(LoadResString(SOverrideInputValue), {QStringLiteral("1"), ProposalText(value)})))) {
            first->SetMM(value);
            ein_zwei_drei = 4;
        }
        const long double maximum = Calc.CorrectionValue2;
        if (first->MM() > maximum &&
            IsOk(MsgConfirmOkCancel(Fill(LoadResString(SOverrideInputValue), {QStringLiteral("1"), ProposalText(maximum)})))) {
            first->SetMM(maximum);
            ein_zwei_drei = 4;
        }
    }
}

bool TFMIV100::CheckAndGetInputData()
{
    if (!CheckInputData())
        return false;
    try {
        GetGuiData();
        return ConfirmConfigurationInputs();
    } catch (const std::exception &e) {
        FormMsgErrorOk(this, QString::fromUtf8(e.what()));
        return false;
    }
}

bool TFMIV100::CheckInputData()
{
    const auto refuse = [](QWidget *focus, const TResStringRec &text) {
        if (focus != nullptr && focus->isVisible())
            focus->setFocus();
        MsgErrorOk(LoadResString(text));
        return false;
    };
    if (!CheckHangerMark(UPOS->text())) {
        UPOS->setFocus();
        return false;
    }
    if (LFD_NR->text().isEmpty())
        return refuse(LFD_NR, SCounterNotSet);
    if (KDN_NR->text().isEmpty())
        return refuse(KDN_NR, SProgramNumberNotSet);
    for (int i = 1; i <= Zaehler && i <= 8; ++i)
        if (EditFeld[i] != nullptr && !CheckDimensionField(i))
            return false;
    TmmUncEdit *width = Zaehler + 1 <= 8 ? EditFeld[Zaehler + 1] : nullptr;
    if (width != nullptr && width->MM() < 100)
        return refuse(width, SValidWidth);
    if (frmInput != nullptr && !frmInput->CheckInputData())
        return false;
    if (frmOptions != nullptr && !frmOptions->CheckInputData())
        return false;
    return true;
}

bool TFMIV100::CheckHangerMark(const QString &mark)
{
    ICurrentProject &project = ZapraConfig().CurrentProject();
    if (!project.GetUniqueHangerMarkRequired())
        return true;
    if (mark.trimmed().isEmpty()) {
        MsgErrorOk(LoadResString(SNoHangerMark));
        return false;
    }
    if (!HangerMarkTakenElsewhere(mark, ComposeSupportKey(KDN_NR->text().toInt(), LFD_NR->text().toInt())))
        return true;
    MsgErrorOk(Fill(LoadResString(SHangerMarkExists), {mark}) + QStringLiteral("\r") + LoadResString(SCorrectHangerMark));
    return false;
}

bool TFMIV100::ConfirmConfigurationInputs()
{
    const TSettingsDictionary &d = fInputDataDict;
    const auto present = [&d](QStringView key) { return d.ContainsKey(key); };
    const auto value = [&d](QStringView key) {
        TsettingsRecord record = UnknownSettingsRecord();
        d.TryGetValue(key, record);
        return MeasureOf(record);
    };
    const auto l = [](int n) { return ConfigurationLetter(n); };
    const auto ask = [this](const TResStringRec &text) { return IsYes(FormMsgConfirmYesNo(this, LoadResString(text))); };
    const auto refuse = [this](const TResStringRec &text) {
        FormMsgErrorOk(this, LoadResString(text));
        return false;
    };
    if (l(4) == u'Y' && l(8) == u'S' && l(7) != u'C' && present(GUI_MOVE_DYN_POS) && present(GUI_MOVE_DYN_NEG) &&
        (value(GUI_MOVE_DYN_POS) != 0 || value(GUI_MOVE_DYN_NEG) != 0) && !ask(SRigidWithPipeMovement))
        return false;
    if (l(8) == u'S' && present(GUI_MOVE_VERTICAL) && value(GUI_MOVE_VERTICAL) != 0 && !ask(SRigidWithVerticalMovement))
        return false;
    if (l(4) == u'R' && !KFields.K_RSRL_OHNE && present(GUI_MOVE_LATERAL) && present(GUI_MOVE_HORIZONTAL) &&
        (value(GUI_MOVE_LATERAL) != 0 || value(GUI_MOVE_HORIZONTAL) != 0) && !ask(SPipeSupportHorizontalMovement))
        return false;
    if (CurrentCode() == QLatin1String("SHHADLXS") && present(GUI_PIPE_DIA) && value(GUI_PIPE_DIA) > 80)
        return refuse(SPipeSizesBelow80);
    if (l(4) == u'R' && l(7) == u'F' && l(8) == u'H' && present(GUI_PIPE_TEMP) && value(GUI_PIPE_TEMP) > 80)
        return refuse(SStanchionTemperature);
    return true;
}

void TFMIV100::CopyFrameData2_K_fields()
{
    CopyAllSettings2Kfields(fInputDataDict);
    KeepStoredChoicesNoFrameShows();
}

bool TFMIV100::Check_K_Field_InputValues()
{
    return true;
}

// ---------------------------------------------------------------- non-standard store

void TFMIV100::SaveNonStandard()
{
    FrameTrace(QStringLiteral("TFMIV100.SaveNonStandard"));
    const std::int64_t key = ComposeSupportKey(KFields.K_NR, KFields.K_LFD_NR);
    KFields.K_F_NR_AUS = key;
    PartList.KB_F_NR_AUS = key;
    KFields.K_S_Y_KZ = StressFlagStaticOrCold;
    KFields.K_S_CS_KZ = StressFlagCold;
    MoveStr2Chars(KFields.K_KONST_KZ, QStringLiteral("X"));
    for (int slot = 1; slot <= 30; ++slot) {
        KFields.K_BTL_8[slot] = 0;
        KFields.K_ANZ[slot] = 0;
    }
    ClearPartList();
    ClearExtraItems();
    ClearPartBuffer();
    const auto blankMark = [] { MoveStr2Chars(KFields.K_KONST_KZ, QStringLiteral(" ")); };
    const QString numbers[] = {QString::number(KFields.K_LFD_NR), QString::number(KFields.K_NR)};

    zapra::db::Connection &projectDb = DM_ZAPRA_PRJDB->ZAPRA_PRJDB;
    const bool stored =
        projectDb.scalar(QStringLiteral("SELECT COUNT(*) FROM KONSTR10 WHERE K_F_NR_AUS = ?"), {static_cast<qint64>(key)})
            .toInt() > 0;
    const auto restartOffer = [this](const std::exception &e) {
        const int answer = MsgErrorOkCancel(Fill(LoadResString(SDrawingNotStored), {QString::fromUtf8(e.what())}));
        RestartRequested = IsOk(answer);
        // The connection's state is unknown after a database error: the
        // program ends (and starts again when asked to).
        TerminateProgram(0);
    };

    if (stored && key == LastStoredSupportKey) {
        if (!IsYes(FormMsgConfirmYesNo(this, Fill(LoadResString(SDrawingExistsOverwrite), {numbers[0], numbers[1]})))) {
            blankMark();
            return;
        }
        try {
            zapra::db::TransactionGuard transaction(projectDb);
            WriteSupportRecord();
            // The parts and extra items stored before under this number go.
            projectDb.exec(QStringLiteral("DELETE FROM KONBTL10 WHERE KB_F_NR_AUS = ?"), {static_cast<qint64>(key)});
            projectDb.exec(QStringLiteral("DELETE FROM KONETR10 WHERE KE_F_NR_AUS = ?"), {static_cast<qint64>(key)});
            transaction.commit();
        } catch (const std::exception &e) {
            SupportTablesChanged();
            blankMark();
            restartOffer(e);
            return;
        }
        SupportTablesChanged();
        blankMark();
        return;
    }
    if (stored) {
        FormMsgErrorOk(this, Fill(LoadResString(SDrawingExists), {numbers[0], numbers[1]}) + QStringLiteral("\r") +
                                 LoadResString(SCheckWord) + QStringLiteral(" ") + LoadResString(SOptionsWord) +
                                 QStringLiteral(" -> ") + LoadResString(SSystemSettingsWord));
        blankMark();
        return;
    }

    const int next = KFields.K_LFD_NR + 1;
    // The counter refuses a next number from the last one on; refused here,
    // before anything is written, the input stays and nothing ends.
    if (next >= MaxLfdNr) {
        FormMsgWarningOk(this, LoadResString(SNoFurtherNumber) + QStringLiteral("\r") + LoadResString(SCannotContinue));
        blankMark();
        return;
    }
    LastStoredSupportKey = key;
    zapra::db::Dataset &firdat = DM_ZAPRA_GLOBDAT->FIRDAT;
    try {
        zapra::db::TransactionGuard projectTransaction(projectDb);
        WriteSupportRecord();
        PartList.KB_F_NR_AUS = key;
        ExtraItemList.Key = key;
        SaveExtraItems(KFields.K_EINH_KZ);
        {
            zapra::db::TransactionGuard globalTransaction(DM_ZAPRA_GLOBDAT->ZAPRA_GLBDB);
            firdat.first();
            firdat.edit();
            firdat.field(QStringLiteral("F_LFD_NR")).setValue(next);
            firdat.post();
            globalTransaction.commit();
        }
        projectTransaction.commit();
    } catch (const std::exception &e) {
        if (firdat.state() != zapra::db::Dataset::State::Browse)
            firdat.cancel();
        firdat.refresh();
        SupportTablesChanged();
        blankMark();
        restartOffer(e);
        return;
    }
    SupportTablesChanged();
    // Reported once both transactions are committed: a failure of the
    // counter would otherwise follow a "saved" that is not true.
    FormMsgInfoOk(this, Fill(LoadResString(SDrawingSavedUnder), {numbers[0], numbers[1]}));
    if (next > LfdNrWarningFrom && next < MaxLfdNr + 1)
        FormMsgWarningOk(this, LoadResString(SFewNumbersLeft));
    else if (next == MaxLfdNr + 1)
        FormMsgWarningOk(this, LoadResString(SNoFurtherNumber) + QStringLiteral("\r") + LoadResString(SCannotContinue));
    firdat.refresh();
    KFields.K_LFD_NR = firdat.field(QStringLiteral("F_LFD_NR")).asInteger();
    LFD_NR->setText(QString::number(KFields.K_LFD_NR));
    blankMark();
}

// ---------------------------------------------------------------- options dialog

void TFMIV100::OPTIONENClick()
{
    auto dialog = std::make_unique<TFMIVO>(this);
    dialog->IsGlobal = false;
    // A stored support's options are its own: the dialog shows what the
    // support holds, and only what the user changes and saves there reaches
    // it. Its drawing number is never the counter's.
    const bool modify = ModifyMode();
    if (modify) {
        dialog->SetFirstPageVisible(false);
        dialog->ShowSupportValues(SupportDefaultsInKFields());
    }
    dialog->SetSizeAndState(SizeAndState());
    // The user's stored unit system: index 2 UNC, 1 metric in kg, else 0.
    const auto storedUnitSystem = [] {
        zapra::db::Dataset &user = DM_ZAPRA_GLOBDAT->FIRDAT;
        user.first();
        const auto flag = [&user](const char *column) { return user.field(QString::fromLatin1(column)).asBoolean(); };
        return flag("F_EINH_KZ") ? 2 : flag("F_KN_KG") ? 1 : 0;
    };
    const int systemBefore = storedUnitSystem();
    const auto after = [this, &dialog, &storedUnitSystem, systemBefore, modify] {
        SetSizeAndState(dialog->SizeAndState());
        const QVariantMap changed = dialog->SavedSupportChanges();
        dialog.reset();
        if (modify) {
            if (!changed.isEmpty()) {
                for (int slot = 1; slot <= 30; ++slot) {
                    KFields.K_BTL_8[slot] = 0;
                    KFields.K_ANZ[slot] = 0;
                }
                TakeUserDefaultsIntoKFields(changed);
                if (KFields.K_OB_ANSCH)
                    KFields.K_AN_GEB = u'K';
                if (changed.contains(QStringLiteral("F_EINH_KZ")) || changed.contains(QStringLiteral("F_KN_KG"))) {
                    const int system = KFields.K_EINH_KZ ? 2 : KFields.K_KN_KG ? 1 : 0;
                    if (system != cbUnitSystem->currentIndex())
                        cbUnitSystem->setCurrentIndex(system); // its change handler sets the units
                }
            }
            LStrCataloginUse->setText(LoadResString(KFields.K_KATA_KZ ? SCatalogUnc : SCatalogMetric));
            LStrNuclear->setText(LoadResString(KFields.K_KERNTECH ? SIncreasedRequirements : SStandardDesign));
            ApplyUnitSystemToOptionFrame();
            return;
        }
        zapra::db::Dataset &user = DM_ZAPRA_GLOBDAT->FIRDAT;
        user.first();
        const auto flag = [&user](const char *column) { return user.field(QString::fromLatin1(column)).asBoolean(); };
        LStrCataloginUse->setText(LoadResString(flag("F_KATA_KZ") ? SCatalogUnc : SCatalogMetric));
        LStrNuclear->setText(LoadResString(flag("F_KERNTECH") ? SIncreasedRequirements : SStandardDesign));
        // The units chosen on the form belong to the support in work: only a
        // unit system the user changed and saved in the options replaces them.
        const int system = storedUnitSystem();
        if (system != systemBefore && system != cbUnitSystem->currentIndex())
            cbUnitSystem->setCurrentIndex(system); // its change handler sets the units
        ApplyUnitSystemToOptionFrame();
        for (int slot = 1; slot <= 30; ++slot) {
            KFields.K_BTL_8[slot] = 0;
            KFields.K_ANZ[slot] = 0;
        }
        LoadUserDefaults();
        if (KFields.K_OB_ANSCH)
            KFields.K_AN_GEB = u'K';
    };
    // The form stays shown under the dialog: hiding a window that runs
    // modally would end its modal run, and with it the input.
    try {
        if (ShowOptionsDialog)
            ShowOptionsDialog(*dialog);
        else
            dialog->exec();
    } catch (...) {
        after();
        throw;
    }
    after();
}

// ---------------------------------------------------------------- support data file

void TFMIV100::OpenIniBtnClick()
{
    const QString fileName =
        ChooseSupportDataFile ? ChooseSupportDataFile()
                              : QFileDialog::getOpenFileName(this, OpenIniBtn->toolTip(), DialogStartFolder(), QString(),
                                                             nullptr, QFileDialog::DontUseNativeDialog);
    if (fileName.isEmpty())
        return;
    RememberDialogFolder(fileName);
    ReadSupportDataFile(fileName);
}

void TFMIV100::ReadSupportDataFile(const QString &fileName)
{
    const TSupportDataFile ini(fileName);
    const QString nil = QStringLiteral("NIL");
    QString mark = ini.ReadString(QStringLiteral("DWG"), QStringLiteral("HangerMark"), nil);
    if (mark.startsWith(u'/'))
        mark.remove(0, 1);
    UPOS->setText(mark);
    CALC->setText(ini.ReadString(QStringLiteral("DWG"), QStringLiteral("CalcPoint"), nil));
    ZNR->setText(ini.ReadString(QStringLiteral("DWG"), QStringLiteral("DwgNo"), nil));

    // A design option of the file becomes the user's default and the support's flag.
    const auto option = [&ini](const char *key, const char *column, bool &kField) {
        const QString text = ini.ReadString(QStringLiteral("OPTIONS"), QString::fromLatin1(key), QString()).toUpper();
        if (text != QLatin1String("TRUE") && text != QLatin1String("FALSE"))
            return;
        zapra::db::Dataset &user = DM_ZAPRA_GLOBDAT->FIRDAT;
        user.first();
        user.edit();
        user.field(QString::fromLatin1(column)).setValue(IniTextIsTrue(text) ? 1 : 0);
        try {
            user.post();
        } catch (...) {
            if (user.state() != zapra::db::Dataset::State::Browse)
                user.cancel();
            throw;
        }
        kField = IniTextIsTrue(text);
    };
    option("NUCLEAR_DESIGN", "F_KERNTECH", KFields.K_KERNTECH);
    // Read as the file's producer expects, though the form takes no value from them.
    const auto readUnused = [&ini](const char *section, std::initializer_list<const char *> keys) {
        for (const char *key : keys)
            ini.ReadString(QString::fromLatin1(section), QString::fromLatin1(key), QStringLiteral("0"));
    };
    if (StressFlagStaticOrCold) {
        option("INPUT_AS_COLD_LOAD", "F_KALWAR_KZ", KFields.K_KALWAR_KZ);
        readUnused("STATICLOAD", {"LOAD"});
        if (KFields.K_HYDTEST_KZ)
            readUnused("STATICLOAD", {"Hydro"});
        readUnused("STATICMOVEMENTS", {"Lateral", "Horizontal", "Vertical"});
    } else {
        readUnused("DYNAMICLOAD", {"Load(H)", "Load(HZ)", "Load(HS)"});
        readUnused("DYNAMICMOVEMENTS", {"Positive", "Negative"});
    }
    readUnused("PIPE", {"SIZE", "Insulation"});

    const QString zero = IniZeroText(KFields.K_EINH_KZ);
    HoehenKote1 = ini.ReadString(QStringLiteral("SteelConnection"), QStringLiteral("EL_Steel_L"), zero);
    HoehenKote1R = ini.ReadString(QStringLiteral("SteelConnection"), QStringLiteral("EL_Steel_R"), zero);
    HoehenKote2 = ini.ReadString(QStringLiteral("PIPE"), QStringLiteral("Pipe_Z"), zero);
    Breite_L = ini.ReadString(QStringLiteral("SteelConnection"), QStringLiteral("Width"), zero);

    KFields.K_KOOR_X = IniTextToFloat(ini.ReadString(QStringLiteral("PIPE"), QStringLiteral("Pipe_X"), QStringLiteral("0")));
    KFields.K_KOOR_Y = IniTextToFloat(ini.ReadString(QStringLiteral("PIPE"), QStringLiteral("Pipe_Y"), QStringLiteral("0")));
    KFields.K_KOOR_Z = IniTextToFloat(ini.ReadString(QStringLiteral("PIPE"), QStringLiteral("Pipe_Z"), QStringLiteral("0")));
    // The orientations in degrees (X and Y stored in tenths). An angle
    // beyond a full turn is refused like a value that is no integer (0),
    // and the user is told which one.
    QStringList refused;
    const auto angle = [&ini, &refused](const QString &key) {
        const QString text = ini.ReadString(QStringLiteral("PIPE"), key, QStringLiteral("0"));
        const TIniAngle value = IniTextToAngle(text);
        if (value.outOfRange)
            refused << key + QLatin1Char('=') + text.trimmed();
        return value.degrees;
    };
    KFields.K_DREH_X = angle(QStringLiteral("Orientation_X")) * 10;
    KFields.K_DREH_Y = angle(QStringLiteral("Orientation_Y")) * 10;
    KFields.K_DREH_Z = angle(QStringLiteral("Orientation_Z"));
    if (!refused.isEmpty())
        FormMsgWarningOk(this, QStringLiteral("The support data file \"%1\" gives an orientation outside -%2 to %2 "
                                              "degrees:\r%3\rIt is read as 0.")
                                   .arg(QDir::toNativeSeparators(fileName))
                                   .arg(TIniAngle::MaxDegrees)
                                   .arg(refused.join(QStringLiteral("\r"))));
}

void TFMIV100::PutSupportDataFileTexts()
{
    // Read in the field's unit: feet-inch text or a number of millimetres.
    const auto put = [](TmmUncEdit *field, const QString &text) {
        if (field == nullptr)
            return;
        if (field->IsUNC())
            field->SetUNC(text);
        else
            field->SetMM(IniTextToFloat(text));
    };
    const bool lrx = ConfigurationLetter(6) == u'L' && ConfigurationLetter(4) == u'R' && ConfigurationLetter(7) == u'X';
    const auto at = [this](int i) { return i >= 1 && i <= 8 ? EditFeld[i] : nullptr; };
    if (!HoehenKote1.isEmpty())
        put(at(1), lrx ? HoehenKote2 : HoehenKote1);
    if (!HoehenKote2.isEmpty())
        put(at(Zaehler), lrx ? HoehenKote1 : HoehenKote2);
    if (BX > 0 && !Breite_L.isEmpty() && at(Zaehler + 1) != nullptr) {
        put(at(Zaehler + 1), Breite_L);
        ExitBClick();
    }
    if (ConfigurationLetter(5) == u'D' && !HoehenKote1R.isEmpty())
        put(at(2), HoehenKote1R);
}
