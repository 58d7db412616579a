// "Next" of the support input form over fresh demo databases: a support
// typed through the controls, calculated and stored; the checks of the hanger
// mark and of the configuration; scripted calculation results with their
// correction proposals and the non-standard offer; the store without parts
// (checked with isql-fb); the options dialog; the support data file.

#include "TRAVIK_PACKAGE/FlEdit.h"
#include "TRAVIK_PACKAGE/LoadEdit.h"
#include "TRAVIK_PACKAGE/TemperatureEditU.h"
#include "TRAVIK_PACKAGE/mmUncEdit.h"
#include "calc/Miv15Warten.h"
#include "calc/uCalcState.h"
#include "common/CblTools.h"
#include "common/FormatSettings.h"
#include "common/ZA_MsgDlgBoxs.h"
#include "common/diafeld.h"
#include "data/CatalogueFixture.h"
#include "data/config/uZapraV10Config.h"
#include "data/store/KONBTL.h"
#include "data/store/uSupportRecordStore.h"
#include "forms/MIVO.h"
#include "input/InputFormTyping.h"
#include "input/InputTestSupport.h"
#include "input/gui/MIV100.h"
#include "input/gui/ufrmConfigOptions.h"
#include "input/gui/ufrmConnectionParts.h"
#include "input/gui/ufrmDesignInput.h"
#include "input/gui/ufrmMessages.h"
#include "input/gui/ufrmOptionParts.h"
#include "input/gui/ufrmValueEdits.h"
#include "support/TestEnvironment.h"

#include <QComboBox>
#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <deque>
#include <memory>

using namespace zapra::test;

namespace {

/// One scripted calculation: its result and the proposal it leaves.
struct TScriptedRun
{
    // A test writes {7} or {0} and leaves the rest to the defaults. In these tests 7 is a failure
    // that leaves the form open and counts towards the non-standard offer, while 2 lets Next close
    // the form after its proposal has been asked.
    int result;
    // Names the input the proposal is for: "Width", "Range", or "DimEdit_" with a field number.
    // Empty proposes nothing.
    QString field = {};
    // The proposed value in mm. For "Range" it is the lower bound, with `maximum` as the upper
    // one: {7, "Range", 100, 400} allows 100 to 400.
    double value = 0;
    int maximum = 0;
    // When set together with a field, the form asks the low-profile question and does not propose
    // `value`.
    bool constantHanger = false;
};

// Fixture for pressing Next on a real form. The support under test lives in the global KFields,
// which `open` fills and loads into a new form; boxes are answered and recorded by `messages`.
// Call `open` before `script`, because the script is installed in the form and goes away with it.
// A test that calls no `script` runs the real calculation.
class InputFormNext : public CatalogueFixture
{
protected:
    // The base has to come first, since it provides the databases the configuration works on. The
    // unique mark is switched off so that tests sharing the default mark H-1 are not stopped by
    // that check; the test of the check switches it on itself.
    void SetUp() override
    {
        CatalogueFixture::SetUp();
        RegisterConfigurationFrames();
        ZapraConfig().CurrentProject().SetUniqueHangerMarkRequired(false);
    }
    // Cleans up in the reverse order of use: the form goes while the base's databases still exist,
    // pending events are delivered, the process-wide state is set back, and the base ends last.
    void TearDown() override
    {
        form.reset();
        QCoreApplication::processEvents();
        // Global state outlives the test. A key left here would let a later test overwrite a row
        // as if it had stored that row itself, and a leftover Calc would carry a correction
        // proposal over.
        LastStoredSupportKey = 0;
        RestartRequested = false;
        Calc = TCalcState();
        CatalogueFixture::TearDown();
    }

    /// A new support as the designer prepares it, of `configuration` with
    /// the load and mark given, loaded into a new form.
    void open(int configuration, double load = 12.5, const QString &mark = QStringLiteral("H-1"), double pipe = 114.3)
    {
        // The order matters: the record is emptied, the user's defaults are filled in, and the
        // test's own values are written last so that neither step replaces them.
        ClearSupportRecord();
        LoadUserDefaults();
        KFields.K_A_NR = static_cast<std::int16_t>(configuration);
        KFields.K_LAST = load;
        KFields.K_RDM = pipe;
        MoveStr2Chars(KFields.K_POS_NR, mark);
        // Destroys the old form before the new one is constructed. Assigning make_unique directly
        // would build the second form while the first still exists.
        form.reset();
        form = std::make_unique<TFMIV100>();
        form->show();
        // Copies KFields into the controls, so the record has to be complete by now. Later changes
        // to KFields do not show in the form until it is updated again.
        form->SetGuiDataFromKfields();
        // A headroom, so that the dimension check passes.
        if (form->EditFeld[1] != nullptr)
            form->EditFeld[1]->SetMM(500);
        // Runs the event loop briefly, so that reactions the loading has queued are over before
        // the test touches the controls.
        QTest::qWait(50);
    }

    /// Next answers these results one after the other, leaving each
    /// proposal as the calculation would.
    void script(std::initializer_list<TScriptedRun> runs)
    {
        // Replaces runs left from an earlier script, but leaves the `calculations` counter alone.
        // A test that scripts more than once and wants a count per script sets the counter to 0
        // itself.
        scripted.assign(runs.begin(), runs.end());
        form->RunCalculation = [this](int configuration) {
            ++calculations;
            lastConfiguration = configuration;
            // Once the script is used up, further calls give result 0 without a proposal. After
            // script({{7}, {7}}) a third Next would therefore get 0 and not another failure.
            const TScriptedRun run = scripted.empty() ? TScriptedRun{0} : scripted.front();
            if (!scripted.empty())
                scripted.pop_front();
            // All four proposal values are written on each run, empty ones included, so a proposal
            // from the run before cannot be asked a second time.
            Calc.CorrectionField = run.field;
            Calc.CorrectionValue = run.value;
            Calc.CorrectionValue2 = run.maximum;
            Calc.ConstantHangerChosen = run.constantHanger;
            return run.result;
        };
    }

    /// Next as the user presses it.
    void next() { QTest::mouseClick(form->Weiter, Qt::LeftButton); }

    // The texts of the boxes shown since the last messages.Clear(), in order. Comparing the whole
    // list also proves that no further box appeared.
    QStringList boxTexts() const
    {
        QStringList texts;
        for (const TMessageRequest &r : messages.Requests())
            texts << r.text;
        return texts;
    }

    // Counts boxes whose complete text equals `text`; a part of a text does not match. Expected
    // texts therefore have to include their line breaks and filled-in values.
    int count(const QString &text) const { return static_cast<int>(boxTexts().count(text)); }

    /// Configuration 103 with other letters, counts and a width field.
    void configure(const char *code, int differences, int notations, int bx)
    {
        // Call it before open(103), so that the form is built from the changed row. A `bx` above 0
        // adds a width field behind the others: with one difference and bx 200 the width is
        // EditFeld[2], with three notations it is EditFeld[4] in notation mode. With bx 0 there is
        // none.
        changeCatalogue(QStringLiteral("UPDATE ABHGNR SET A_NAME = ?, A_ANZ_D = ?, A_ANZ_Q = ?, BX = ?, RENAMED_BY = 60, "
                                       "DX1 = 10, DY1 = 10, DX2 = 10, DY2 = 40, DX3 = 10, DY3 = 70, QX1 = 100, QY1 = 10, "
                                       "QX2 = 100, QY2 = 40, QX3 = 100, QY3 = 70 WHERE A_NR = 103"),
                        {QString::fromLatin1(code), differences, notations, bx});
    }

    // Asks the project database through the isql tool and not through the program's own
    // connection, so what is found here has been committed. The surrounding blanks and line breaks
    // of the tool's output are cut off.
    QString isqlValue(const QString &sql)
    {
        return isql(databaseFile(zapra::data::DatabaseKind::Project), sql).out.trimmed();
    }

    std::unique_ptr<TFMIV100> form;
    std::deque<TScriptedRun> scripted;
    // Runs of the scripted calculation since the test began. It stays 0 when Next refuses before
    // calculating, which is how the refusal tests tell the two apart.
    int calculations = 0;
    int lastConfiguration = 0;
};

// Expected texts are taken from the program's own resource strings, so rewording a message does
// not break the tests.
QString Text(const TResStringRec &r)
{
    return LoadResString(r);
}

// Builds the question for a numbered field, for instance OverrideText(1, "950 mm"). The number
// goes in before the value, so nothing inside the value can be taken for a placeholder.
QString OverrideText(int field, const char *value)
{
    return Text(SOverrideInputValue).replace(QLatin1String("%d"), QString::number(field)).replace(QLatin1String("%s"),
                                                                                                 QString::fromLatin1(value));
}

// The full text of the question after the third failure: two resource texts joined by a single
// carriage return, as `count` needs it for its exact comparison.
const QString NonStandardOffer = Text(SNoStandardDesign) + QStringLiteral("\r") + Text(SStoreInputData);

} // namespace

// ---------------------------------------------------------------- end to end

TEST_F(InputFormNext, ASupportTypedThroughTheControlsIsCalculatedStoredAndShownAgain)
{
    // Load, mark and pipe start empty, so whatever the record holds after Next has come from the
    // typing and not from the preparation.
    open(101, 0, QString(), 0);
    // The stress condition by its button, the configuration by its number.
    QTest::mouseClick(form->rbCold, Qt::LeftButton);
    // Cold is clicked before Static so that this click is a real change of condition, even if the
    // form opened as static.
    QTest::mouseClick(form->rbStatic, Qt::LeftButton);
    ASSERT_TRUE(form->rbStatic->isChecked());
    form->ABHG_NR->setFocus();
    form->ABHG_NR->selectAll();
    // The field holds the number within its group of a hundred: 1 typed here plus the group's 100
    // gives configuration 101, the same sum that is checked after the reload.
    QTest::keyClicks(form->ABHG_NR, QStringLiteral("1"));
    // Lets the form react to the typed number before the inputs of configuration 101 are filled
    // in.
    QTest::qWait(350);
    ASSERT_TRUE(TypeStaticSupport101(*form, QStringLiteral("H-101")));

    next();
    // The boxes are printed on failure because a refused Next gives its reason there.
    ASSERT_EQ(form->result(), ModalResultNext) << boxTexts().join(QStringLiteral(" | ")).toStdString();
    EXPECT_EQ(FixedCharsText(KFields.K_POS_NR).trimmed(), QStringLiteral("H-101"));
    EXPECT_EQ(KFields.K_A_NR, 101);
    EXPECT_DOUBLE_EQ(KFields.K_LAST, 10);
    EXPECT_DOUBLE_EQ(KFields.K_RDM, 114.3);
    EXPECT_DOUBLE_EQ(KFields.K_WEG_Z, -20);
    EXPECT_DOUBLE_EQ(KFields.K_HM_D_1, 2600);
    EXPECT_TRUE(KFields.K_ST_E_6);
    EXPECT_NE(KFields.K_BTL_8[1], 0.0);
    EXPECT_FALSE(ZapraConfig().Settings().GetNotationsAsDefault());

    // Stored as the drawing window stores a new drawing.
    QString error;
    ASSERT_TRUE(SaveSupport(TSupportSaveKind::NewDrawing, &error)) << error.toStdString();
    // Taken after the save, so that the queries below look for the key the support was stored
    // under.
    const qint64 key = KFields.K_F_NR_AUS;
    // All six values are fetched as one row. The brackets around K_KONST_KZ keep an empty value
    // visible as "[]"; without them the split below would give five values instead of six.
    const QString row = isqlValue(QStringLiteral("SET HEADING OFF; SELECT K_POS_NR, K_LAST, K_WEG_Z, K_RDM, K_A_NR, "
                                                 "'[' || TRIM(K_KONST_KZ) || ']' FROM KONSTR10 WHERE K_F_NR_AUS = %1;")
                                      .arg(key));
    // Runs of blanks shrink to one before the split. This works because none of the selected
    // values contains a blank itself.
    const QStringList values = row.simplified().split(u' ');
    ASSERT_EQ(values.size(), 6) << row.toStdString();
    EXPECT_EQ(values[0], QStringLiteral("H-101"));
    EXPECT_DOUBLE_EQ(values[1].toDouble(), 10);
    EXPECT_DOUBLE_EQ(values[2].toDouble(), -20);
    EXPECT_DOUBLE_EQ(values[3].toDouble(), 114.3);
    EXPECT_EQ(values[4], QStringLiteral("101"));
    EXPECT_EQ(values[5], QStringLiteral("[]"));
    EXPECT_GT(isqlValue(QStringLiteral("SET HEADING OFF; SELECT COUNT(*) FROM KONBTL10 WHERE KB_F_NR_AUS = %1;").arg(key)).toInt(), 0);
    // The calculated part numbers of the slots.
    const QString firstPart = QString::number(KFields.K_BTL_8[1], 'f', 0);
    // The output is searched and not compared, because K_BTL_8 holds several slots. The number was
    // formatted with 'f' and no decimals, as the default format would turn an eight-digit part
    // number into an exponent.
    EXPECT_TRUE(isqlValue(QStringLiteral("SET HEADING OFF; SELECT K_BTL_8 FROM KONSTR10 WHERE K_F_NR_AUS = %1;").arg(key))
                    .contains(firstPart))
        << firstPart.toStdString();

    // Loaded back, the form shows what was typed.
    form.reset();
    // The new form has seen none of the typing, so what it shows comes from KFields. The test does
    // not load the row from the database in between.
    form = std::make_unique<TFMIV100>();
    form->show();
    form->SetGuiDataFromKfields();
    auto *input = qobject_cast<TfrmStaticInput *>(form->frmInput);
    ASSERT_NE(input, nullptr);
    EXPECT_EQ(form->UPOS->text(), QStringLiteral("H-101"));
    EXPECT_EQ(form->ABHG_NR->Value() + form->ABHG_GROUP_100, 101);
    EXPECT_DOUBLE_EQ(input->frmStaticLoads->frmHotColdLoad->edLoad->Value(), 10);
    EXPECT_NEAR(static_cast<double>(input->frmPipeData1->frmPipeDiameter->editMmUncDistance->MM()), 114.3, 1e-9);
    ASSERT_NE(form->EditFeld[1], nullptr);
    EXPECT_NEAR(static_cast<double>(form->EditFeld[1]->MM()), 2600, 1e-9);
}

// ---------------------------------------------------------------- checks

TEST_F(InputFormNext, UniqueHangerMarksAreCheckedAgainstTheProjectsOtherSupports)
{
    open(101);
    const qint64 project = ZapraConfig().CurrentProject().GetProjectId();
    const int user = form->KDN_NR->text().toInt();
    // The foreign support gets running number 5 of the same user and the mark H-7. The local
    // `project` hides the fixture method of that name, hence this->project().
    insertMinimalRow(this->project(), QStringLiteral("KONSTR10"),
                     {QStringLiteral("K_F_NR_AUS"), QStringLiteral("K_PRJINF_ID"), QStringLiteral("K_POS_NR"),
                      QStringLiteral("K_NR"), QStringLiteral("K_LFD_NR")},
                     {static_cast<qint64>(ComposeSupportKey(user, 5)), project, QStringLiteral("H-7"), user, 5});
    const QString refused = Text(SHangerMarkExists).replace(QLatin1String("%s"), QStringLiteral("H-7")) +
                            QStringLiteral("\r") + Text(SCorrectHangerMark);
    // The running number decides whether H-7 is a duplicate: shown as number 5 the form is editing
    // that very row and passes, as number 6 it would repeat another support's mark and is refused.
    // With `required` false even an empty mark passes.
    const struct
    {
        bool required;
        QString mark;
        int runningNumber;
        QString box; ///< empty: passes
    } cases[] = {
        {false, QString(), 6, QString()},
        {false, QStringLiteral("H-7"), 6, QString()},
        {true, QStringLiteral("  "), 6, Text(SNoHangerMark)},
        {true, QStringLiteral("H-7"), 5, QString()}, // the support being edited
        {true, QStringLiteral("H-7"), 6, refused},
        {true, QStringLiteral("h-7"), 6, QString()}, // exactly as typed
        {true, QStringLiteral("H-8"), 6, QString()},
    };
    for (const auto &c : cases) {
        ZapraConfig().CurrentProject().SetUniqueHangerMarkRequired(c.required);
        form->LFD_NR->setText(QString::number(c.runningNumber));
        messages.Clear();
        EXPECT_EQ(form->CheckHangerMark(c.mark), c.box.isEmpty()) << c.mark.toStdString();
        // The whole list is compared, so a passing mark must show no box and a refused one exactly
        // its own.
        EXPECT_EQ(boxTexts(), c.box.isEmpty() ? QStringList() : QStringList{c.box}) << c.mark.toStdString();
    }
    // Through Next: refused before anything is calculated.
    ZapraConfig().CurrentProject().SetUniqueHangerMarkRequired(true);
    // The script is here only to count: had the check let H-7 through, `calculations` would be 1.
    // The last case above left the form at number 6, so the mark still belongs to another support.
    script({{0}});
    form->UPOS->setText(QStringLiteral("H-7"));
    next();
    EXPECT_EQ(calculations, 0);
    EXPECT_EQ(form->result(), 0);
}

TEST_F(InputFormNext, TheConfigurationsQuestionsAndRefusals)
{
    // 110 (letter 8 'S'): a vertical movement asks; No stops, Yes goes on.
    open(110);
    // Two failures are scripted, but the first Next ends at the question and takes none of them.
    // The Next answered with Yes uses the first.
    script({{7}, {7}});
    auto *input = qobject_cast<TfrmStaticInput *>(form->frmInput);
    ASSERT_NE(input, nullptr);
    input->frmStaticMovement1->frmVerticalMovement->editMmUncDistance->SetMM(-15);
    // Answers are queued before the click, because the box opens and is answered inside next().
    messages.Answer(mrNo);
    next();
    EXPECT_EQ(calculations, 0);
    EXPECT_EQ(boxTexts(), QStringList{Text(SRigidWithVerticalMovement)});
    messages.Clear();
    messages.Answer(mrYes);
    next();
    EXPECT_EQ(calculations, 1);
    EXPECT_EQ(lastConfiguration, 110);

    // The small-pipe configuration: 88.9 mm refused, 60.3 mm passes.
    changeCatalogue(QStringLiteral("UPDATE ABHGNR SET A_NAME = 'SHHADLXS' WHERE A_NR = 110"));
    // A new form is opened for each pipe, so that the changed letters of configuration 110 take
    // effect. 88.9 gives the box and no calculation, 60.3 one calculation and no box.
    for (const double pipe : {88.9, 60.3}) {
        open(110, 12.5, QStringLiteral("H-1"), pipe);
        // The counter still holds the runs from before, so it starts again at 0 for each pipe.
        calculations = 0;
        script({{0}});
        messages.Clear();
        next();
        EXPECT_EQ(calculations, pipe < 80 ? 1 : 0) << pipe;
        EXPECT_EQ(count(Text(SPipeSizesBelow80)), pipe < 80 ? 0 : 1) << pipe;
    }
}

// ---------------------------------------------------------------- results and proposals

TEST_F(InputFormNext, ThreeFailuresInARowOfferTheStoreWithoutParts)
{
    open(101);
    // ein_zwei_drei counts down from 3: the first failure leaves 2, the second 1, and the third
    // makes the offer and sets it back to 3. The No is queued in advance and meant for that offer,
    // after which the form stays open.
    script({{7}, {7}, {7}});
    messages.Answer(mrNo);
    ASSERT_TRUE(form->Weiter->isEnabled());
    next();
    ASSERT_EQ(calculations, 1) << boxTexts().join(QStringLiteral(" | ")).toStdString();
    next();
    EXPECT_EQ(count(NonStandardOffer), 0);
    EXPECT_EQ(form->ein_zwei_drei, 1);
    next();
    EXPECT_EQ(count(NonStandardOffer), 1);
    EXPECT_EQ(form->ein_zwei_drei, 3);
    EXPECT_EQ(form->result(), 0);
    EXPECT_EQ(form->isVisible(), true);
}

TEST_F(InputFormNext, AnAcceptedProposalDoesNotCountAsAFailure)
{
    configure("SXHASSAH", 1, 1, 200);
    open(103);
    // Switches to difference mode, where field 1 is the only dimension and the width follows as
    // field 2.
    form->DiffKnopfClick(nullptr);
    form->EditFeld[1]->SetMM(300);
    ASSERT_NE(form->EditFeld[2], nullptr); // the width
    // Four runs are needed for one offer: accepting the width of 450 leaves the counter at 3, the
    // next two failures bring it to 1, and the fourth run makes the offer. Had the first counted
    // as a failure, the offer would come one Next earlier.
    script({{7, QStringLiteral("Width"), 450}, {7}, {7}, {7}});
    messages.Answer(mrOk);
    next();
    EXPECT_EQ(count(Text(SOverrideWidth).replace(QLatin1String("%s"), QStringLiteral("450 mm"))), 1);
    EXPECT_NEAR(static_cast<double>(form->EditFeld[2]->MM()), 450, 1e-9);
    EXPECT_EQ(form->ein_zwei_drei, 3);
    next();
    next();
    EXPECT_EQ(count(NonStandardOffer), 0);
    next();
    EXPECT_EQ(count(NonStandardOffer), 1);
}

TEST_F(InputFormNext, ADoneWithANoteStillOffersTheProposalThenCloses)
{
    open(101);
    form->DiffKnopfClick(nullptr);
    form->EditFeld[1]->SetMM(800);
    // Result 2 would close the form by itself; the proposal it carries has to be asked first, and
    // the form still ends with ModalResultNext afterwards.
    script({{2, QStringLiteral("DimEdit_1"), 950}});
    messages.Answer(mrOk);
    next();
    EXPECT_EQ(boxTexts(), QStringList{OverrideText(1, "950 mm")});
    EXPECT_EQ(form->result(), ModalResultNext);
    EXPECT_FALSE(ZapraConfig().Settings().GetNotationsAsDefault());
}

TEST_F(InputFormNext, ARangeProposalAsksOnlyTheSideThatIsOutside)
{
    // The bounds are 100 and 400. 50 lies below, so only the lower bound is proposed; 500 lies
    // above, so only the upper one; 250 lies inside and nothing is asked.
    const struct
    {
        double field;
        QStringList boxes;
        double after;
    } cases[] = {
        {50, {OverrideText(1, "100 mm")}, 100},
        {500, {OverrideText(1, "400 mm")}, 400},
        {250, {}, 250},
    };
    for (const auto &c : cases) {
        // A fresh form per case starts the failure counter at 3 again, which the check at the end
        // of the loop relies on.
        open(101);
        form->DiffKnopfClick(nullptr);
        form->EditFeld[1]->SetMM(c.field);
        script({{7, QStringLiteral("Range"), 100, 400}});
        messages.Clear();
        messages.Answer(mrOk);
        next();
        EXPECT_EQ(boxTexts(), c.boxes) << c.field;
        EXPECT_NEAR(static_cast<double>(form->EditFeld[1]->MM()), c.after, 1e-9) << c.field;
        // An accepted correction leaves the counter at 3. A value inside the range has nothing to
        // correct, so that run counts as a failure and leaves 2.
        EXPECT_EQ(form->ein_zwei_drei, c.boxes.isEmpty() ? 2 : 3) << c.field;
    }
}

TEST_F(InputFormNext, TheLowProfileQuestionBroadcastsTheConstantDesign)
{
    // Letter 7 'B', notation mode with two fields: field 2 is the one asked for.
    configure("SXHASSBH", 1, 2, 0);
    open(103);
    form->KotenKnopfClick(nullptr);
    ASSERT_NE(form->EditFeld[2], nullptr);
    form->EditFeld[1]->SetMM(3000);
    form->EditFeld[2]->SetMM(2000);
    QStringList trace;
    // The hook writes into the local `trace`, so it has to be taken out before the test returns.
    // Use EXPECT and not ASSERT until it is restored: a failing ASSERT would leave early with the
    // hook still pointing at a destroyed list.
    const TFrameTraceHook previous = SetFrameTraceHook([&](const QString &line) { trace << line; });
    // "DimEdit_02" is read as field 2 despite its leading zero. Because the constant hanger is
    // flagged, its 2500 is not proposed and the field keeps 2000. The second run names field 9,
    // which the form does not have.
    script({{7, QStringLiteral("DimEdit_02"), 2500, 0, true}, {7, QStringLiteral("DimEdit_9"), 1}});
    messages.Answer(mrYes);
    next();
    QTest::qWait(50);
    EXPECT_EQ(boxTexts(), QStringList{Text(SLowProfileQuestion)});
    EXPECT_TRUE(trace.filter(QStringLiteral("CmSupportOptChanged: Value \"GUI_CONSTANT_DESIGN\"")).size() >= 1)
        << trace.join(QStringLiteral("\n")).toStdString();
    EXPECT_NEAR(static_cast<double>(form->EditFeld[2]->MM()), 2000, 1e-9); // no value proposed
    // Saying Yes to the question corrects no value, so the run still counts as a failure: 3
    // becomes 2.
    EXPECT_EQ(form->ein_zwei_drei, 2);
    // Digits that name no field ask nothing.
    messages.Clear();
    next();
    EXPECT_TRUE(boxTexts().isEmpty()) << boxTexts().join(QStringLiteral(" | ")).toStdString();
    SetFrameTraceHook(previous);
}

// ---------------------------------------------------------------- store without parts

class NonStandardStore : public InputFormNext
{
protected:
    /// Three failures, then Yes to the offer (and `more` answers after it).
    void failThreeTimesAndStore(std::initializer_list<int> more = {})
    {
        // Relies on a form whose failure counter stands at 3, as after `open` or after an earlier
        // offer. The Yes is queued after the second failure so that it meets the offer; the
        // answers in `more` go to the boxes that follow, such as the overwrite question.
        script({{7}, {7}, {7}});
        next();
        next();
        messages.Answer(mrYes);
        for (int answer : more)
            messages.Answer(answer);
        next();
    }
    // The user's running number as committed in the global database. The user comes from
    // KFields.K_NR, so call it after `open`.
    int counter()
    {
        return isql(databaseFile(zapra::data::DatabaseKind::Global),
                    QStringLiteral("SET HEADING OFF; SELECT F_LFD_NR FROM FIRDAT WHERE F_NR = %1;").arg(KFields.K_NR))
            .out.trimmed()
            .toInt();
    }
    int rows(const char *table, const char *column, qint64 key)
    {
        // The two names are filled in by a single arg call and the key by a second one, which then
        // takes the remaining %3.
        return isqlValue(QStringLiteral("SET HEADING OFF; SELECT COUNT(*) FROM %1 WHERE %2 = %3;")
                             .arg(QLatin1String(table), QLatin1String(column))
                             .arg(key))
            .toInt();
    }
    void setCounter(int value)
    {
        // The update goes past the dataset the program works with, so that dataset is refreshed;
        // otherwise the form would go on with the old number.
        connection(zapra::data::DatabaseKind::Global)
            .exec(QStringLiteral("UPDATE FIRDAT SET F_LFD_NR = ? WHERE F_NR = ?"), {value, KFields.K_NR});
        DM_ZAPRA_GLOBDAT->FIRDAT.refresh();
    }
};

TEST_F(NonStandardStore, ANewRowWithoutPartsAndTheCounterAdvanced)
{
    // A cold stanchion: its frame asks for no choice before the calculation.
    open(204);
    const int before = counter();
    // Computed before the store, because storing moves KFields.K_LFD_NR on to the next number.
    const qint64 key = ComposeSupportKey(KFields.K_NR, KFields.K_LFD_NR);
    failThreeTimesAndStore();
    const QString saved = Text(SDrawingSavedUnder)
                              .replace(QStringLiteral("%d -3- %d"), QStringLiteral("%1 -3- %2").arg(before).arg(KFields.K_NR));
    EXPECT_EQ(count(saved), 1) << boxTexts().join(QStringLiteral(" | ")).toStdString();
    // The marks and the configuration come back as one text, so a single comparison covers them.
    // The X stands in the stored row only: the record in memory has a blank in K_KONST_KZ again
    // afterwards, so the next support does not inherit it.
    EXPECT_EQ(isqlValue(QStringLiteral("SET HEADING OFF; SELECT K_KONST_KZ || ' ' || K_S_Y_KZ || ' ' || K_S_CS_KZ || ' ' "
                                       "|| K_A_NR FROM KONSTR10 WHERE K_F_NR_AUS = %1;")
                            .arg(key)),
              QStringLiteral("X 1 1 204"));
    EXPECT_EQ(rows("KONBTL10", "KB_F_NR_AUS", key), 0);
    EXPECT_EQ(counter(), before + 1);
    EXPECT_EQ(form->LFD_NR->text(), QString::number(before + 1));
    EXPECT_EQ(KFields.K_LFD_NR, before + 1);
    EXPECT_EQ(KFields.K_KONST_KZ[0], u' ');
    // The remembered key is that of the row just written, not of the number the form now shows.
    EXPECT_EQ(LastStoredSupportKey, key);
}

TEST_F(NonStandardStore, OnlyTheRowStoredLastInThisRunIsOverwritten)
{
    open(101);
    const int number = KFields.K_LFD_NR;
    const qint64 key = ComposeSupportKey(KFields.K_NR, number);
    failThreeTimesAndStore();
    ASSERT_EQ(rows("KONSTR10", "K_F_NR_AUS", key), 1);
    // Parts under this key and under another support's.
    const qint64 other = key + 1000;
    // A second support whose number and key are both 1000 higher. Its parts must survive the
    // overwriting, which proves that the deletion keeps to the one key.
    insertMinimalRow(project(), QStringLiteral("KONSTR10"),
                     {QStringLiteral("K_F_NR_AUS"), QStringLiteral("K_PRJINF_ID"), QStringLiteral("K_NR"), QStringLiteral("K_LFD_NR")},
                     {other, static_cast<qint64>(ZapraConfig().CurrentProject().GetProjectId()), KFields.K_NR, number + 1000});
    // The store without parts writes none itself, so rows are put into both part tables by hand to
    // have something to delete.
    for (qint64 k : {key, other}) {
        insertMinimalRow(project(), QStringLiteral("KONBTL10"), {QStringLiteral("KB_F_NR_AUS")}, {k});
        insertMinimalRow(project(), QStringLiteral("KONETR10"), {QStringLiteral("KE_F_NR_AUS")}, {k});
    }
    // The running number set back: the same key again, overwritten after the question.
    KFields.K_LFD_NR = number;
    messages.Clear();
    // The first offer set the failure counter back to 3, so three more failures lead to the next
    // one. The first Yes accepts the store, the extra one the overwriting.
    failThreeTimesAndStore({mrYes});
    const QString overwrite = Text(SDrawingExistsOverwrite)
                                  .replace(QStringLiteral("%d -3- %d"), QStringLiteral("%1 -3- %2").arg(number).arg(KFields.K_NR));
    EXPECT_EQ(count(overwrite), 1) << boxTexts().join(QStringLiteral(" | ")).toStdString();
    EXPECT_EQ(rows("KONBTL10", "KB_F_NR_AUS", key), 0);
    EXPECT_EQ(rows("KONETR10", "KE_F_NR_AUS", key), 0);
    EXPECT_EQ(rows("KONBTL10", "KB_F_NR_AUS", other), 1);
    EXPECT_EQ(rows("KONETR10", "KE_F_NR_AUS", other), 1);
    EXPECT_EQ(rows("KONSTR10", "K_F_NR_AUS", key), 1);

    // A stored number not stored in this run: its box, nothing written.
    LastStoredSupportKey = 0;
    // With the remembered key cleared, the existing row counts as foreign: the single Yes leads to
    // a box instead of the overwrite question, and the counter must not move.
    const int counterBefore = counter();
    KFields.K_LFD_NR = number;
    messages.Clear();
    failThreeTimesAndStore();
    EXPECT_EQ(count(Text(SDrawingExists).replace(QStringLiteral("%d -3- %d"),
                                                 QStringLiteral("%1 -3- %2").arg(number).arg(KFields.K_NR)) +
                    QStringLiteral("\rCheck Options -> System settings")),
              1)
        << boxTexts().join(QStringLiteral(" | ")).toStdString();
    EXPECT_EQ(counter(), counterBefore);
}

TEST_F(NonStandardStore, TheLastNumbersWarn)
{
    // At 99000 the user is warned but the support is stored and the counter goes to 99001. At
    // 99999 there is no number to follow, so nothing is stored and the counter stays.
    const struct
    {
        int number;
        QString box;
        bool stored;
    } cases[] = {
        {99000, Text(SFewNumbersLeft), true},
        {99999, Text(SNoFurtherNumber) + QStringLiteral("\r") + Text(SCannotContinue), false},
    };
    for (const auto &c : cases) {
        open(101);
        // Comes after `open`, because the user number used to find the row is loaded there. The
        // counter and the record are both set, so that the form and the database agree on the
        // number.
        setCounter(c.number);
        KFields.K_LFD_NR = c.number;
        messages.Clear();
        failThreeTimesAndStore();
        // At least once, since the same warning may be shown more than once along the way; what
        // counts is that it appears.
        EXPECT_GE(count(c.box), 1) << c.number << ": " << boxTexts().join(QStringLiteral(" | ")).toStdString();
        EXPECT_EQ(rows("KONSTR10", "K_F_NR_AUS", ComposeSupportKey(KFields.K_NR, c.number)), c.stored ? 1 : 0) << c.number;
        EXPECT_EQ(counter(), c.stored ? c.number + 1 : c.number) << c.number;
    }
}

TEST_F(NonStandardStore, AFailingCounterLeavesNothingOffersTheRestartAndEnds)
{
    open(101);
    zapra::db::Connection &global = connection(zapra::data::DatabaseKind::Global);
    global.exec(QStringLiteral("CREATE EXCEPTION E_COUNTER_TEST 'counter refused by the test'"));
    // The trigger rejects only an update that changes F_LFD_NR, so other writes to the user's row
    // still succeed and the store fails exactly at the counter step.
    global.exec(QStringLiteral("CREATE TRIGGER T_COUNTER_TEST FOR FIRDAT BEFORE UPDATE AS BEGIN "
                               "IF (NEW.F_LFD_NR <> OLD.F_LFD_NR) THEN EXCEPTION E_COUNTER_TEST; END"));
    const int before = counter();
    const qint64 key = ComposeSupportKey(KFields.K_NR, KFields.K_LFD_NR);
    script({{7}, {7}, {7}});
    next();
    next();
    messages.Answer(mrYes); // store
    messages.Answer(mrOk);  // restart
    form->ein_zwei_drei = 1;
    // Called directly and not by a mouse click, because an exception must not travel through Qt's
    // event delivery. Here it reaches EXPECT_THROW straight away.
    EXPECT_THROW(form->WeiterClick(), TProgramTerminated);
    // The support and the counter go together: since the number could not be advanced, the row
    // must not remain either.
    EXPECT_EQ(rows("KONSTR10", "K_F_NR_AUS", key), 0);
    EXPECT_EQ(counter(), before);
    EXPECT_TRUE(RestartRequested);
    const QStringList texts = boxTexts();
    ASSERT_FALSE(texts.isEmpty());
    // Beginning and end are compared separately, because the database's own error text stands
    // between them.
    EXPECT_TRUE(texts.last().startsWith(QStringLiteral("Drawing isn't stored, because an error occured:")))
        << texts.last().toStdString();
    EXPECT_TRUE(texts.last().endsWith(QStringLiteral("\n\r\n\rProgram restart?!")));
    // Nothing was reported as saved.
    EXPECT_EQ(texts.filter(QStringLiteral("Drawing saved under")).size(), 0);
}

// ---------------------------------------------------------------- options dialog

TEST_F(InputFormNext, TheOptionsDialogIsRestrictedAndItsChoicesReachTheForm)
{
    open(101);
    form->SetModifyMode(true);
    bool sawIt = false;
    // Stands in for the user at the dialog: the form builds it and hands it over, and this
    // function works its controls and returns what running it would have returned. It is called
    // while the form runs below, so the captured locals are still alive.
    form->ShowOptionsDialog = [&](QDialog &dialog) {
        auto *options = qobject_cast<TFMIVO *>(&dialog);
        EXPECT_NE(options, nullptr);
        if (options == nullptr)
            return 0;
        EXPECT_FALSE(options->IsGlobal);
        EXPECT_FALSE(options->PageControl1->isTabVisible(0));
        sawIt = true;
        // The user ticks imperial units and the nuclear design and saves.
        options->show();
        for (const char *column : {"F_EINH_KZ", "F_KERNTECH"})
            if (auto *box = qobject_cast<QCheckBox *>(options->ColumnControl(QString::fromLatin1(column))))
                box->setChecked(true);
        EXPECT_TRUE(options->Save());
        return 1;
    };
    // Any part number will do. It stands for an earlier calculation, which the changed options
    // must discard, so it has to be 0 at the end.
    KFields.K_BTL_8[1] = 12345678;
    // The form runs modally as the designer shows it; the options dialog
    // does not end that run.
    form->hide();
    // The timer fires once exec() has started its event loop. The click handles the options dialog
    // completely, and the second timer then ends the form with 2. Had the options ended the form's
    // modal run themselves, exec() would not return through that done(2).
    QTimer::singleShot(0, form.get(), [this] {
        QTest::mouseClick(form->OPTIONEN, Qt::LeftButton);
        QTimer::singleShot(0, form.get(), [this] { form->done(2); });
    });
    EXPECT_EQ(form->exec(), 2);
    EXPECT_TRUE(sawIt);
    EXPECT_EQ(form->cbUnitSystem->currentIndex(), 2);
    EXPECT_EQ(form->LStrNuclear->text(), Text(SIncreasedRequirements));
    EXPECT_EQ(form->LStrCataloginUse->text(), Text(SCatalogMetric));
    EXPECT_EQ(KFields.K_BTL_8[1], 0.0);
    EXPECT_TRUE(KFields.K_EINH_KZ);
    EXPECT_TRUE(KFields.K_KERNTECH);
}

// A stored support in Modify: the options show what the support holds, and
// only what the user changes and saves there reaches it; its drawing number
// is never the counter's.
TEST_F(InputFormNext, OptionsInModifyShowTheStoredSupportAndChangeOnlyWhatIsSaved)
{
    // Only the combination of changing and saving may reach the support; the other three cases
    // have to leave it as it was.
    const struct
    {
        const char *name;
        bool untickType42; ///< the user unticks "Include clamp type 42"
        bool save;
    } cases[] = {
        {"opened and closed", false, false},
        {"changed, not saved", true, false},
        {"saved without a change", false, true},
        {"changed and saved", true, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        open(101);
        // The user's defaults: type 42 excluded, the next number 28, a
        // spring reserve of their own.
        zapra::db::Dataset &user = DM_ZAPRA_GLOBDAT->FIRDAT;
        // The user's defaults are given values different from those of the support below: type 42
        // off against on, next number 28 against 11, reserve 11 against 7. Each value found later
        // thus tells which of the two it came from.
        user.first();
        user.edit();
        user.field(QStringLiteral("F_TYP_42_KZ")).setValue(0);
        user.field(QStringLiteral("F_LFD_NR")).setValue(28);
        user.field(QStringLiteral("F_FDIFF")).setValue(11);
        user.field(QStringLiteral("BITMAP_KZ")).setValue(0); // no logo: the dialog shows the box unticked
        user.post();
        // Drawing 11, designed with type 42 and another spring reserve.
        KFields.K_LFD_NR = 11;
        KFields.K_TYP_42_KZ = true;
        KFields.K_FDIFF = 7;
        KFields.K_BTL_8[1] = 12345678;
        form->SetModifyMode(true);
        // Brings the changed record into the open form; the number must then be the drawing's 11
        // and not the counter's 28.
        form->UpdateGuiDataFromKfields();
        ASSERT_EQ(form->LFD_NR->text(), QStringLiteral("11"));

        bool shownTicked = false;
        QString shownReserve;
        form->ShowOptionsDialog = [&](QDialog &dialog) {
            // The cast to a reference throws if the form passes another kind of dialog, so no null
            // check is needed here.
            auto &options = dynamic_cast<TFMIVO &>(dialog);
            options.show();
            auto *type42 = qobject_cast<QCheckBox *>(options.ColumnControl(QStringLiteral("F_TYP_42_KZ")));
            auto *reserve = qobject_cast<QLineEdit *>(options.ColumnControl(QStringLiteral("F_FDIFF")));
            EXPECT_NE(type42, nullptr);
            EXPECT_NE(reserve, nullptr);
            if (type42 == nullptr || reserve == nullptr)
                return 0;
            // Read before anything is changed, since this is what the user sees on opening. The
            // values are kept in locals and checked after the dialog has closed.
            shownTicked = type42->isChecked();
            shownReserve = reserve->text();
            // Has to be asked before the box is unticked. Filling the dialog from the support must
            // not count as an edit, or closing it untouched would ask about modifications.
            EXPECT_FALSE(options.Modified()) << "what the support holds is no change of the user's";
            if (c.untickType42)
                type42->setChecked(false);
            if (c.save)
                EXPECT_TRUE(options.Save());
            if (c.untickType42 && !c.save)
                messages.Answer(mrNo); // "Update modifications?"
            // Closing with an unsaved change asks a question, so its No has been queued just
            // before. In the other cases no answer is queued because no question is due.
            options.close();
            return 1;
        };
        QTest::mouseClick(form->OPTIONEN, Qt::LeftButton);

        EXPECT_TRUE(shownTicked) << "the support was designed with type 42";
        EXPECT_EQ(shownReserve.toInt(), 7) << shownReserve.toStdString();
        EXPECT_EQ(KFields.K_LFD_NR, 11);
        form->UpdateGuiDataFromKfields(); // as at the form's next activation
        EXPECT_EQ(form->LFD_NR->text(), QStringLiteral("11"));
        const bool changed = c.untickType42 && c.save;
        EXPECT_EQ(KFields.K_TYP_42_KZ, !changed);
        EXPECT_EQ(KFields.K_FDIFF, 7) << "a value left as shown stays the support's";
        // A changed option makes the earlier calculation invalid and clears its parts; without a
        // saved change the part number stays.
        EXPECT_EQ(KFields.K_BTL_8[1], changed ? 0.0 : 12345678.0);
        // The user's own defaults: the choice saved, nothing else taken
        // from the support.
        user.refresh();
        user.first();
        // False in each of the four cases. When the dialog is saved unchanged it shows type 42
        // ticked, but that is the support's value and must not become the user's default.
        EXPECT_EQ(user.field(QStringLiteral("F_TYP_42_KZ")).asBoolean(), false);
        EXPECT_EQ(user.field(QStringLiteral("F_FDIFF")).asInteger(), 11);
        EXPECT_EQ(user.field(QStringLiteral("F_LFD_NR")).asInteger(), 28);
    }
}

// The units chosen on the form stay when the options are only looked at or
// saved with other changes: the form's support is in those units.
TEST_F(InputFormNext, TheOptionsDialogKeepsTheUnitsChosenOnTheForm)
{
    open(101);
    const struct
    {
        int formUnits;
        bool saveOther;
    } cases[] = {{2, false}, {2, true}, {1, false}, {3, true}};
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << "form units " << c.formUnits << (c.saveOther ? ", saved" : ", closed"));
        form->cbUnitSystem->setCurrentIndex(c.formUnits);
        // No dialog is operated here; the function only imitates what the user's row looks like
        // after one. It captures the current case by reference and is replaced in each turn of the
        // loop.
        form->ShowOptionsDialog = [&](QDialog &) {
            if (c.saveOther) {
                // The user's stored system stays metric in kN; another option changes.
                zapra::db::Dataset &user = DM_ZAPRA_GLOBDAT->FIRDAT;
                user.first();
                user.edit();
                // Flips the stored value instead of setting a fixed one, so that each saving case
                // is a real change.
                user.field(QStringLiteral("F_KERNTECH")).setValue(user.field(QStringLiteral("F_KERNTECH")).asBoolean() ? 0 : 1);
                user.post();
            }
            return 1;
        };
        QTest::mouseClick(form->OPTIONEN, Qt::LeftButton);
        EXPECT_EQ(form->cbUnitSystem->currentIndex(), c.formUnits);
    }
}

// ---------------------------------------------------------------- support data file

class SupportDataFileInForm : public InputFormNext
{
protected:
    QString write(const QByteArray &text)
    {
        // Each call gets a name of its own, so a test can read several files in turn. They
        // disappear with the temporary directory.
        const QString name = dir.filePath(QStringLiteral("support%1.ini").arg(++files));
        QFile file(name);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
        return name;
    }
    bool userFlag(const char *column)
    {
        // Reads the user's committed row, not the record in memory, so it shows whether an option
        // from the file was also stored as the user's default. Needs the user number that `open`
        // loads.
        return isql(databaseFile(zapra::data::DatabaseKind::Global),
                    QStringLiteral("SET HEADING OFF; SELECT %1 FROM FIRDAT WHERE F_NR = %2;")
                        .arg(QLatin1String(column))
                        .arg(KFields.K_NR))
                   .out.trimmed() == QLatin1String("1");
    }
    QTemporaryDir dir;
    int files = 0;
};

TEST_F(SupportDataFileInForm, TheFileFillsTheIdentificationOptionsAndPosition)
{
    open(101);
    // The expected values show how the file is read: names match in either case, a leading slash
    // is dropped from the mark, and a comma works as decimal sign (12,5 gives 12.5). "yes" counts
    // as true, "abc" gives 0. Orientation_X is kept in tenths, so 9 becomes 90, but Orientation_Z
    // stays 9. An angle of 9.5 is no whole number and gives 0.
    const struct
    {
        QByteArray text;
        QString mark, calc, drawing;
        bool nuclear;
        double x;
        double turnX, turnZ;
    } cases[] = {
        {"[PIPE]\nPipe_X=1\n", "NIL", "NIL", "NIL", false, 1, 0, 0},
        {"[dwg]\nhangermark=/H-101\ncalcpoint=C 7\nDWGNO=D-1\n[OPTIONS]\nNUCLEAR_DESIGN=true\n"
         "[pipe]\npipe_x=12,5\nOrientation_X=9\nOrientation_Z=9\n",
         "H-101", "C 7", "D-1", true, 12.5, 90, 9},
        {"[OPTIONS]\nNUCLEAR_DESIGN=yes\n[PIPE]\nOrientation_X=9.5\nPipe_X=abc\n", "NIL", "NIL", "NIL", true, 0, 0, 0},
        {"[OPTIONS]\nNUCLEAR_DESIGN=FALSE\n", "NIL", "NIL", "NIL", false, 0, 0, 0},
    };
    // The files are read one after the other into the same form, so the third also shows that a
    // file without a mark sets H-101 back to NIL instead of leaving it.
    for (const auto &c : cases) {
        form->ReadSupportDataFile(write(c.text));
        EXPECT_EQ(form->UPOS->text(), c.mark) << c.text.constData();
        EXPECT_EQ(form->CALC->text(), c.calc) << c.text.constData();
        EXPECT_EQ(form->ZNR->text(), c.drawing) << c.text.constData();
        EXPECT_EQ(KFields.K_KERNTECH, c.nuclear) << c.text.constData();
        EXPECT_EQ(userFlag("F_KERNTECH"), c.nuclear) << c.text.constData();
        EXPECT_DOUBLE_EQ(KFields.K_KOOR_X, c.x) << c.text.constData();
        EXPECT_DOUBLE_EQ(KFields.K_DREH_X, c.turnX) << c.text.constData();
        EXPECT_DOUBLE_EQ(KFields.K_DREH_Z, c.turnZ) << c.text.constData();
    }
    // Random bytes: the defaults, nothing else.
    QByteArray random(64 * 1024, '\0');
    // A fixed formula and not a random generator, so a failure can be repeated. The largest
    // product, 65535 * 7919, is about 519 million and still fits an int.
    for (int i = 0; i < random.size(); ++i)
        random[i] = static_cast<char>((i * 7919 + 13) % 251);
    form->ReadSupportDataFile(write(random));
    EXPECT_EQ(form->UPOS->text(), QStringLiteral("NIL"));
    EXPECT_EQ(form->HoehenKote1, QStringLiteral("0"));
}

TEST_F(SupportDataFileInForm, AnAngleBeyondAFullTurnIsRefusedWithTheFilesName)
{
    open(101);
    // -360 and 360 themselves are accepted and give -3600 and 3600 in tenths. -361 and numbers too
    // large for an int are refused and read as 0. 9.5 is read as 0 as well, but without a box.
    const struct
    {
        QByteArray text;
        double turnX, turnY, turnZ;
        const char *refused; ///< the keys the box names, empty: no box
    } cases[] = {
        {"[PIPE]\nOrientation_X=2147483647\nOrientation_Y=-4\nOrientation_Z=45\n", 0, -40, 45,
         "Orientation_X=2147483647"},
        {"[PIPE]\nOrientation_X=360\nOrientation_Y=-361\nOrientation_Z=99999999999\n", 3600, 0, 0,
         "Orientation_Y=-361\rOrientation_Z=99999999999"},
        {"[PIPE]\nOrientation_X=-360\nOrientation_Z=9.5\n", -3600, 0, 0, ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text.constData());
        // None of the cases expects 7, so a key that is missing from the file must be seen to
        // write its 0.
        KFields.K_DREH_X = KFields.K_DREH_Y = KFields.K_DREH_Z = 7;
        messages.Clear();
        const QString file = write(c.text);
        form->ReadSupportDataFile(file);
        EXPECT_DOUBLE_EQ(KFields.K_DREH_X, c.turnX);
        EXPECT_DOUBLE_EQ(KFields.K_DREH_Y, c.turnY);
        EXPECT_DOUBLE_EQ(KFields.K_DREH_Z, c.turnZ);
        if (*c.refused == 0) {
            EXPECT_TRUE(messages.Requests().empty());
            continue;
        }
        // One box covers all refused angles of a file, their keys joined by carriage returns, so
        // the user is not asked several times.
        ASSERT_EQ(messages.Requests().size(), 1u);
        EXPECT_EQ(messages.Requests()[0].type, mtWarning);
        EXPECT_EQ(messages.Requests()[0].text,
                  QStringLiteral("The support data file \"%1\" gives an orientation outside -360 to 360 degrees:\r%2\r"
                                 "It is read as 0.")
                      .arg(file, QString::fromLatin1(c.refused)));
    }
}

TEST_F(SupportDataFileInForm, TheColdLoadOptionIsReadForStaticAndColdSupportsOnly)
{
    const QByteArray text = "[OPTIONS]\nINPUT_AS_COLD_LOAD=TRUE\n";
    open(301);
    // A global flag that follows the configuration opened last; the test makes sure of both states
    // before it relies on them.
    ASSERT_FALSE(StressFlagStaticOrCold);
    form->ReadSupportDataFile(write(text));
    // The key is in the file, but for this support it must reach neither the record nor the user's
    // row, so the flag stays off.
    EXPECT_FALSE(userFlag("F_KALWAR_KZ"));
    open(201);
    ASSERT_TRUE(StressFlagStaticOrCold);
    form->ReadSupportDataFile(write(text));
    EXPECT_TRUE(userFlag("F_KALWAR_KZ"));
    EXPECT_TRUE(KFields.K_KALWAR_KZ);
}

TEST_F(SupportDataFileInForm, ElevationsAndWidthGoIntoTheNotationFieldsMadeNext)
{
    configure("SXHADSAH", 1, 3, 200);
    open(103);
    // The file is read while the notation fields do not exist yet. Its elevations are kept as
    // texts in the form and reach the fields when KotenKnopfClick makes them: 3000 and 2900 for
    // the steel, 1200 from Pipe_Z, and the width 450 last.
    form->ReadSupportDataFile(write("[SteelConnection]\nEL_Steel_L=3000\nEL_Steel_R=2900\nWidth=450\n[PIPE]\nPipe_Z=1200\n"));
    EXPECT_EQ(form->HoehenKote1, QStringLiteral("3000"));
    form->KotenKnopfClick(nullptr);
    ASSERT_NE(form->EditFeld[4], nullptr);
    EXPECT_NEAR(static_cast<double>(form->EditFeld[1]->MM()), 3000, 1e-9);
    EXPECT_NEAR(static_cast<double>(form->EditFeld[2]->MM()), 2900, 1e-9); // letter 5 'D'
    EXPECT_NEAR(static_cast<double>(form->EditFeld[3]->MM()), 1200, 1e-9);
    EXPECT_NEAR(static_cast<double>(form->EditFeld[4]->MM()), 450, 1e-9);
    // A file without them: zero texts.
    form->ReadSupportDataFile(write("[DWG]\n"));
    EXPECT_EQ(form->HoehenKote2, QStringLiteral("0"));
    EXPECT_EQ(form->Breite_L, QStringLiteral("0"));
}

// ---------------------------------------------------------------- the three conditions, calculated

TEST_F(InputFormNext, NextCalculatesAStaticAColdAndADynamicSupportLoadedIntoTheForm)
{
    // The cold clamp 202 takes its insulation class from its option frame.
    const struct
    {
        int configuration;
        double load, movement, pipe, temperature, headroom;
        int insulationClass;
        double insulation;
    } cases[] = {
        {101, 10, -20, 114.3, 200, 2600, 0, 0},
        {303, 10, 0, 168.3, 200, 1500, 0, 0},
        {202, 15, 0, 168.3, -50, 600, 2, 0},
    };
    // The record is filled by hand because `open` has no parameters for movement, temperature or
    // insulation. It has to be complete before the form loads it. No calculation is scripted, so
    // Next runs the real one.
    for (const auto &c : cases) {
        ClearSupportRecord();
        LoadUserDefaults();
        KFields.K_A_NR = static_cast<std::int16_t>(c.configuration);
        KFields.K_LAST = c.load;
        KFields.K_WEG_Z = c.movement;
        // Configuration 303 gets movements of 10 in X and Y instead of a vertical one; the static
        // and the cold case leave both at 0.
        KFields.K_WEG_X = c.configuration > 300 ? 10 : 0;
        KFields.K_WEG_Y = c.configuration > 300 ? 10 : 0;
        KFields.K_RDM = c.pipe;
        KFields.K_TEM = c.temperature;
        KFields.K_CLD_ISO_IDX = static_cast<std::int16_t>(c.insulationClass);
        KFields.K_DAEMMST = c.insulation;
        KFields.K_ST_E_6 = true;
        KFields.K_H_ZHL = 1;
        KFields.K_HM_D_1 = c.headroom;
        form.reset();
        form = std::make_unique<TFMIV100>();
        form->show();
        form->SetGuiDataFromKfields();
        QTest::qWait(100);
        messages.Clear();
        ASSERT_TRUE(form->Weiter->isEnabled()) << c.configuration;
        next();
        EXPECT_EQ(form->result(), ModalResultNext)
            << c.configuration << ": " << boxTexts().join(QStringLiteral(" | ")).toStdString() << " insulation "
            << KFields.K_DAEMMST << " class " << KFields.K_CLD_ISO_IDX << " temp " << KFields.K_TEM;
        EXPECT_EQ(KFields.K_A_NR, c.configuration);
        EXPECT_GT(PartList.Count, 0) << c.configuration;
    }
}

// The product supplements of the clamp, each through the form's Next as the
// user chose it: 101 at 5 kN on a 114.3 mm pipe; each design lists its
// supplement with weight and price, is stored and reads back.
TEST_F(InputFormNext, EachProductSupplementOfTheClampIsDesignedAndListed)
{
    // `item` is both the row of the combo box and the number stored in K_INLAYTAMBERIN. The
    // standard clamp adds no part, hence 0.
    const struct
    {
        int item;
        const char *name;
        int ownPart; ///< the supplement's position in the parts list, 0 none
    } cases[] = {{0, "Standard", 0},
                 {1, "Stainless steel Inlay plates", 81004002},
                 {2, "Anti-corrosion separating tape", 81004001}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        ClearSupportRecord();
        LoadUserDefaults();
        KFields.K_A_NR = 101;
        KFields.K_LAST = 5;
        KFields.K_WEG_Z = -20;
        KFields.K_RDM = 114.3;
        KFields.K_TEM = 200;
        KFields.K_ST_E_6 = true;
        KFields.K_H_ZHL = 1;
        KFields.K_HM_D_1 = 2600;
        MoveStr2Chars(KFields.K_POS_NR, QStringLiteral("S-%1").arg(c.item));
        form.reset();
        form = std::make_unique<TFMIV100>();
        form->show();
        form->SetGuiDataFromKfields();
        QTest::qWait(50);
        ASSERT_NE(form->frmOptions, nullptr);
        // Found by its type among the option frames, so the test does not depend on where the
        // frame sits.
        auto *supplement = form->frmOptions->findChild<TfrmInlayTamberin *>();
        ASSERT_NE(supplement, nullptr);
        ASSERT_TRUE(supplement->isVisible());
        auto *combo = supplement->findChild<QComboBox *>(QStringLiteral("cbInlayTambrin"));
        ASSERT_NE(combo, nullptr);
        ASSERT_EQ(combo->itemText(c.item), QLatin1String(c.name));
        combo->setCurrentIndex(c.item);
        messages.Clear();
        next();
        ASSERT_EQ(form->result(), ModalResultNext) << boxTexts().join(QStringLiteral(" | ")).toStdString();
        EXPECT_EQ(KFields.K_INLAYTAMBERIN, c.item);
        // Stays 0 when neither supplement is listed, which is what the standard case expects. The
        // parts list counts from 1 up to and including Count.
        int found = 0;
        for (int p = 1; p <= PartList.Count; ++p) {
            if (PartList.KB_BTL_8[p] == 81004002 || PartList.KB_BTL_8[p] == 81004001) {
                found = PartList.KB_BTL_8[p];
                EXPECT_GT(PartList.KB_PRS[p], 0.0);
                EXPECT_GE(PartList.KB_ANZ[p], 1);
                // A weight is demanded for the inlay plates only; for the tape just price and
                // quantity are checked.
                if (found == 81004002) {
                    EXPECT_GT(PartList.KB_GEW[p], 0.0);
                }
            }
        }
        EXPECT_EQ(found, c.ownPart);
        EXPECT_EQ(CalcMessage.NR, 0) << CalcMessage.Msg.toStdString();

        QString error;
        ASSERT_TRUE(SaveSupport(TSupportSaveKind::NewDrawing, &error)) << error.toStdString();
        const qint64 key = KFields.K_F_NR_AUS;
        const QString stored = isqlValue(
            QStringLiteral("SET HEADING OFF; SELECT COUNT(*) FROM KONBTL10 WHERE KB_F_NR_AUS = %1 AND KB_BTL_8 = %2;")
                .arg(key)
                .arg(c.ownPart));
        // In the standard case the query looks for part number 0 and must find nothing.
        EXPECT_EQ(stored.toInt(), c.ownPart != 0 ? 1 : 0) << stored.toStdString();
    }
}

// The cold supports 201 to 203 design a cold clamp, on which the type of a
// cryogenic clamp base acts not: their form asks for the insulation class
// and offers no base type.
TEST_F(InputFormNext, TheColdClampSupportsOfferTheInsulationClassButNoBaseType)
{
    // The base type frame may be missing or merely hidden, both count as not offered; the
    // insulation class frame has to exist and be visible.
    for (const int configuration : {201, 202, 203}) {
        SCOPED_TRACE(configuration);
        open(configuration, 15, QStringLiteral("C-1"), 168.3);
        ASSERT_NE(form->frmOptions, nullptr);
        auto *baseType = form->frmOptions->findChild<TfrmCryoBaseType *>();
        auto *insulation = form->frmOptions->findChild<TfrmCryogenicClampBase *>();
        ASSERT_NE(insulation, nullptr);
        EXPECT_TRUE(insulation->isVisible());
        EXPECT_TRUE(baseType == nullptr || !baseType->isVisible());
    }
}

// The bottom connection and the clamp's product supplement choose what takes
// the pipe: the twin hangers on a beam (103) hold no clamp, their pipe lies on
// the beam, so their form offers neither and stores no supplement; the
// configurations with a clamp (101, 102) or a clamp base (110) offer both,
// also when the same option frame served 103 just before.
TEST_F(InputFormNext, OnlyAConfigurationThatHoldsThePipeByAClampOffersItsBottomConnectionAndSupplement)
{
    // 103 is placed between configurations that do offer both inputs, so that hiding them and
    // showing them again are tested on one and the same form.
    const struct
    {
        int configuration;
        bool offered;
    } cases[] = {{101, true}, {103, false}, {101, true}, {102, true}, {103, false}, {110, true}};
    open(101, 5, QStringLiteral("P-1"), 114.3);
    for (const auto &c : cases) {
        SCOPED_TRACE(c.configuration);
        form->InitializeForm4AbhgNr(c.configuration, true, form->InitialInputDataDict());
        QTest::qWait(50);
        ASSERT_NE(form->frmOptions, nullptr);
        auto *bottom = form->frmOptions->findChild<TfrmBottomCon *>();
        auto *supplement = form->frmOptions->findChild<TfrmInlayTamberin *>();
        ASSERT_NE(bottom, nullptr);
        ASSERT_NE(supplement, nullptr);
        EXPECT_EQ(bottom->isVisible(), c.offered);
        EXPECT_EQ(supplement->isVisible(), c.offered);
        // The tape chosen stays with a configuration that takes it only.
        auto *combo = supplement->findChild<QComboBox *>(QStringLiteral("cbInlayTambrin"));
        ASSERT_NE(combo, nullptr);
        // Chosen even where the combo box is hidden, so that for 103 the choice really is there
        // and has to be left out when the inputs are collected.
        combo->setCurrentIndex(2);
        // Collects the controls into the dictionary; without this call it would not reflect the
        // choice made just above.
        form->GetGuiData();
        TsettingsRecord record = UnknownSettingsRecord();
        EXPECT_EQ(form->InputDataDict().TryGetValue(GUI_InlayTamberin, record), c.offered);
        if (c.offered)
            EXPECT_EQ(record.IntValue, 2);
    }
}

// Standing supports that do not reach the headroom: the design's note (the
// additional base the user must add, the headroom the parts need) is stored
// with the support in its info line, which the sheet prints, and the height
// stored is the one drawn.
TEST_F(InputFormNext, AStandingSupportShortOfItsHeadroomKeepsItsNoteAndTheDrawnHeight)
{
    // The two cases differ in what gives way. For 110 the headroom of 2600 stays and the note asks
    // for a base to fill the gap. For 111 the 400 is too little for the parts, so the stored
    // height rises to 485.
    const struct
    {
        int configuration;
        double load, headroom;
        const char *note;
        double storedHeight;
    } cases[] = {
        {110, 10, 2600, "Additional base of 2443 mm required!", 2600},
        {111, 10, 400, "Minimum headroom dimension of 485 mm necessary!", 485},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.configuration);
        ClearSupportRecord();
        LoadUserDefaults();
        KFields.K_A_NR = static_cast<std::int16_t>(c.configuration);
        KFields.K_LAST = c.load;
        KFields.K_RDM = 114.3;
        KFields.K_TEM = 200;
        KFields.K_ST_E_6 = true;
        KFields.K_H_ZHL = 1;
        KFields.K_HM_D_1 = c.headroom;
        MoveStr2Chars(KFields.K_POS_NR, QStringLiteral("B-%1").arg(c.configuration));
        form.reset();
        form = std::make_unique<TFMIV100>();
        form->show();
        form->SetGuiDataFromKfields();
        QTest::qWait(50);
        messages.Clear();
        next();
        ASSERT_EQ(form->result(), ModalResultNext) << boxTexts().join(QStringLiteral(" | ")).toStdString();
        // The drawing window still shows the note when it opens.
        EXPECT_EQ(CalcMessage.Msg, QLatin1String(c.note));
        EXPECT_EQ(KFields.K_INFO1, QLatin1String(c.note));
        EXPECT_DOUBLE_EQ(KFields.K_HM_D_1, c.storedHeight);
        EXPECT_EQ(KFields.K_HOEHE_GES, static_cast<int>(c.storedHeight));
        // Cleared before the save, so that the note found in the database comes from the record's
        // K_INFO1, and so that the message does not reach the next case.
        ClearTxtFmt(CalcMessage);

        QString error;
        ASSERT_TRUE(SaveSupport(TSupportSaveKind::NewDrawing, &error)) << error.toStdString();
        const qint64 key = KFields.K_F_NR_AUS;
        EXPECT_EQ(isqlValue(QStringLiteral("SET HEADING OFF; SELECT TRIM(K_INFO1) FROM KONSTR10 WHERE K_F_NR_AUS = %1;")
                                .arg(key)),
                  QLatin1String(c.note));
        EXPECT_DOUBLE_EQ(
            isqlValue(QStringLiteral("SET HEADING OFF; SELECT K_HM_D_1 FROM KONSTR10 WHERE K_F_NR_AUS = %1;").arg(key))
                .toDouble(),
            c.storedHeight);
    }
}

// 102 hangs its spring from the top connection its form offers: each of the
// five designs with the part it names at the top of the parts list (the
// beam clamp on the beam the user picks).
TEST_F(InputFormNext, EachTopConnectionThe102FormOffersDesignsThePartItNames)
{
    // The order is that of the entries in the form's combo box: the position in this table is used
    // as the item index.
    const struct
    {
        int code;
        const char *firstPart; ///< the part type the top of the parts list starts with
    } cases[] = {{75, "750"}, {73, "730"}, {78, "780"}, {61, "610"}, {60, "600"}};
    for (int item = 0; item < int(std::size(cases)); ++item) {
        const auto &c = cases[item];
        SCOPED_TRACE(c.code);
        ClearSupportRecord();
        LoadUserDefaults();
        KFields.K_A_NR = 102;
        KFields.K_LAST = 10;
        KFields.K_WEG_Z = -20;
        KFields.K_RDM = 114.3;
        KFields.K_TEM = 200;
        KFields.K_ST_E_6 = true;
        KFields.K_H_ZHL = 1;
        KFields.K_HM_D_1 = 2600;
        form.reset();
        form = std::make_unique<TFMIV100>();
        form->show();
        form->SetGuiDataFromKfields();
        QTest::qWait(50);
        ASSERT_NE(form->frmOptions, nullptr);
        auto *top = form->frmOptions->findChild<TfrmTopConPartStd_II *>();
        ASSERT_NE(top, nullptr) << "102 offers the top connections of a hanger";
        // Ties the table to the form: a connection added to or removed from the combo box fails
        // here instead of going untested.
        ASSERT_EQ(top->cbTopConPart->count(), int(std::size(cases)));
        top->cbTopConPart->SetItemIndex(item);
        // The beam clamp needs a beam to sit on, so this case also picks profile and height; the
        // others need no further input.
        if (c.code == 78) {
            top->cbProfilTyp->setCurrentText(QStringLiteral("HEA"));
            top->cbProfileHeight->setCurrentText(QStringLiteral("200"));
        }
        messages.Clear();
        next();
        ASSERT_EQ(form->result(), ModalResultNext) << boxTexts().join(QStringLiteral(" | ")).toStdString();
        EXPECT_EQ(KFields.K_AN_GEB, c.code);
        ASSERT_GT(PartList.Count, 0);
        QStringList parts;
        for (int i = 1; i <= PartList.Count; ++i)
            parts << PartList.KB_BTL[i].trimmed();
        EXPECT_TRUE(parts.first().startsWith(QLatin1String(c.firstPart))) << parts.join(u' ').toStdString();
        // Hung below it: a spring hanger (21x) or a constant hanger.
        EXPECT_FALSE(parts.filter(QRegularExpression(QStringLiteral("^(21|11|18)"))).isEmpty())
            << parts.join(u' ').toStdString();
    }
}

TEST_F(InputFormNext, TheTwinSeatedHangersFormOffersOnlyTopConnectionsTheirDesignTakes)
{
    // Two hangers standing on the steel over a beam (103): no building
    // connection hangs them, so the form offers none of the hanging
    // connections (plates, beam clamps, cantilever), only whether each
    // hanger stands on a base plate (or brackets) or without, and each of
    // the two designs the hangers it names.
    const struct
    {
        double movement;
        const char *hanger; ///< the hangers' part type
        bool padPlate;       ///< a pad plate (720) under each
    } cases[] = {
        {-30, "254", true},   // item 0: with base plate
        {-30, "250", false},  // item 1: without
        {-150, "715", false}, // constant hangers on their brackets
        {-150, "114", false}, // seated constant hangers without
    };
    for (int i = 0; i < int(std::size(cases)); ++i) {
        const auto &c = cases[i];
        const int item = i % 2;
        SCOPED_TRACE(testing::Message() << c.hanger << " (item " << item << ")");
        ClearSupportRecord();
        LoadUserDefaults();
        KFields.K_A_NR = 103;
        KFields.K_LAST = 30;
        KFields.K_WEG_Z = c.movement;
        KFields.K_RDM = 168.3;
        KFields.K_TEM = 200;
        KFields.K_ST_E_6 = true;
        KFields.K_H_ZHL = 1;
        KFields.K_HM_D_1 = 3000;
        KFields.K_BREITE = 600;
        form.reset();
        form = std::make_unique<TFMIV100>();
        form->show();
        form->SetGuiDataFromKfields();
        QTest::qWait(50);
        ASSERT_NE(form->frmOptions, nullptr);
        // The frame must not exist at all here; a hidden one would fail too.
        EXPECT_EQ(form->frmOptions->findChild<TfrmTopConBase *>(), nullptr) << "no hanging top connection";
        auto *top = form->frmOptions->findChild<TfrmBasePlate_Brackets *>();
        ASSERT_NE(top, nullptr) << "the seated hangers' base plate choice";
        ASSERT_EQ(top->TravikImageComboBox1->count(), 2);
        top->TravikImageComboBox1->SetItemIndex(item);
        messages.Clear();
        next();
        ASSERT_EQ(form->result(), ModalResultNext) << boxTexts().join(QStringLiteral(" | ")).toStdString();
        EXPECT_EQ(KFields.K_AN_GEB, TfrmBasePlate_Brackets::Codes[item]);
        QStringList parts;
        for (int p = 1; p <= PartList.Count; ++p)
            parts << PartList.KB_BTL[p].trimmed();
        SCOPED_TRACE(parts.join(u' ').toStdString());
        EXPECT_FALSE(parts.filter(QRegularExpression(QStringLiteral("^") + QLatin1String(c.hanger))).isEmpty());
        // Compared in both directions: a pad plate must be listed where one is expected and must
        // be absent where none is.
        EXPECT_EQ(!parts.filter(QRegularExpression(QStringLiteral("^720"))).isEmpty(), c.padPlate);
    }
}

// ---------------------------------------------------------------- hanger preselection

/// The hanger preselection dialog, answered by a user who chooses the
/// constant hanger 180125, for a scope.
class TUserChoosesHanger180125
{
public:
    // Installs a runner that returns the prepared choice at once, whatever its two arguments are,
    // so no dialog opens. The previous runner is kept for the destructor.
    TUserChoosesHanger180125() : fChosen(ZeroSettingsRecord())
    {
        MakeHangerPreSelSetting(fChosen, true, QStringLiteral("180125"), 11012515);
        fPrevious = SetHangerPreselectionRunner(
            [this](bool, bool) { return std::optional<THangerPreSelRec>(fChosen.HangerPreSel); });
    }
    ~TUserChoosesHanger180125() { SetHangerPreselectionRunner(fPrevious); }
    // Not copyable, because the installed runner holds the address of this object and a copy would
    // restore the previous runner a second time.
    TUserChoosesHanger180125(const TUserChoosesHanger180125 &) = delete;
    TUserChoosesHanger180125 &operator=(const TUserChoosesHanger180125 &) = delete;

private:
    TsettingsRecord fChosen;
    THangerPreselectionRunner fPrevious;
};

TEST_F(InputFormNext, APreselectionStaysAfterARefusalAndGoesWithItsConfigurationOrWhenTheRunDropsIt)
{
    const TUserChoosesHanger180125 chooses;
    // Points into the current form. `openSupport` destroys that form and sets the pointer anew, so
    // do not keep a copy across such a call.
    TfrmHangerType *hanger = nullptr;
    const auto openSupport = [&](double load) {
        open(101, load, QStringLiteral("P-1"), 139.7);
        ASSERT_NE(form->EditFeld[1], nullptr);
        form->EditFeld[1]->SetMM(2600);
        auto *input = qobject_cast<TfrmStaticInput *>(form->frmInput);
        ASSERT_NE(input, nullptr);
        hanger = input->frmHangerType1;
    };
    const auto preselect = [&] {
        QTest::mouseClick(hanger->HG_VOR_CH, Qt::LeftButton);
        QCoreApplication::processEvents();
    };
    // Events are processed first, so that the status bar has caught up with the last change before
    // it is read.
    const auto status = [&] {
        QCoreApplication::processEvents();
        return form->StatusHangerState->text();
    };
    const QString manual = QStringLiteral("Manually: 180125");
    const QString automatic = QStringLiteral("AUTO");

    // 10 kN fits the type, 10 kN and the parts' own weight do not: the run
    // refuses, and the preselection stays with its reset beside it.
    openSupport(10);
    preselect();
    ASSERT_EQ(status(), manual);
    next();
    ASSERT_NE(form->result(), ModalResultNext);
    // Makes sure that the refusal is the intended one; another failure would say nothing about the
    // preselection.
    ASSERT_EQ(boxTexts().filter(QStringLiteral("Problem was probably caused by dead weight")).size(), 1)
        << boxTexts().join(QStringLiteral(" | ")).toStdString();
    EXPECT_EQ(status(), manual);
    EXPECT_TRUE(hanger->myHangerPreSelRec.xVGB_KZ);
    ASSERT_TRUE(hanger->DHP->isVisible());
    // One click back to the automatic selection.
    QTest::mouseClick(hanger->DHP, Qt::LeftButton);
    EXPECT_EQ(status(), automatic);
    EXPECT_FALSE(hanger->myHangerPreSelRec.xVGB_KZ);
    EXPECT_FALSE(hanger->DHP->isVisible());

    // Another configuration: the type chosen for 101 goes with it.
    preselect();
    ASSERT_EQ(status(), manual);
    // The static input frame stays in use for 102, so `hanger` remains valid and shows that the
    // choice was taken out of the existing frame.
    form->InitializeForm4AbhgNr(102, true, form->InitialInputDataDict());
    EXPECT_EQ(status(), automatic);
    EXPECT_FALSE(hanger->myHangerPreSelRec.xVGB_KZ);
    EXPECT_FALSE(hanger->DHP->isVisible());
    form->GetGuiData();
    TsettingsRecord collected = UnknownSettingsRecord();
    // The entry is still in the dictionary but holds no choice; an entry left with the old type
    // would bring it into the design of 102.
    ASSERT_TRUE(form->InputDataDict().TryGetValue(HANGER_PRE_SEL, collected));
    EXPECT_FALSE(collected.HangerPreSel.xVGB_KZ);

    // Another stress condition: its input holds no preselection, nor does the status bar.
    form->InitializeForm4AbhgNr(101, true, form->InitialInputDataDict());
    preselect();
    ASSERT_EQ(status(), manual);
    // `hanger` is not read again after this click, as the form now uses another input frame; the
    // next `openSupport` sets it anew.
    QTest::mouseClick(form->rbDynamic, Qt::LeftButton);
    EXPECT_EQ(status(), automatic);

    // 1 kN is below the type's range: the run drops the type and selects
    // on its own; the form drops it too, so the next Next does the same.
    openSupport(1);
    preselect();
    ASSERT_EQ(status(), manual);
    next();
    EXPECT_EQ(status(), automatic) << boxTexts().join(QStringLiteral(" | ")).toStdString();
    EXPECT_FALSE(hanger->myHangerPreSelRec.xVGB_KZ);
    // The record is checked as well as the form: a flag left here would be loaded into the form
    // again.
    EXPECT_FALSE(KFields.K_VGB_KZ);
}

// A build stopped for a height to correct shows "AUTO" for that run, but the
// type the user chose was not refused: the form keeps it, and the height it
// accepts is designed with that type again.
TEST_F(InputFormNext, AHeightCorrectionKeepsThePreselectedType)
{
    const TUserChoosesHanger180125 chooses;
    // The first build stops as a too short rod line does, proposing 2800 mm.
    TCalculationSteps steps = DefaultCalculationSteps();
    // The original step is copied out before it is replaced, as the wrapper calls it from the
    // second build on.
    const auto build = steps.BuildSupportParts;
    int builds = 0;
    bool preselectedAtSecondBuild = false;
    // Captures the counters by reference. They are declared before the scoped object that installs
    // the steps, so the steps are taken back before the counters go.
    steps.BuildSupportParts = [&] {
        // Leaves the proposal and the status, then returns without building any parts, so the form
        // sees a run that stopped for field 1 with 2800 mm.
        if (++builds == 1) {
            Calc.CorrectionValue = 2800;
            Calc.CorrectionField = QStringLiteral("DimEdit_1");
            ReadStatus = 6;
            return;
        }
        // Remembers whether any build after the first had the preselection, because one run may
        // build more than once.
        preselectedAtSecondBuild = preselectedAtSecondBuild || KFields.K_VGB_KZ;
        build();
    };
    const TScopedCalculationSteps scoped(steps);

    open(101, 6, QStringLiteral("P-2"), 139.7);
    ASSERT_NE(form->EditFeld[1], nullptr);
    form->EditFeld[1]->SetMM(2600);
    auto *input = qobject_cast<TfrmStaticInput *>(form->frmInput);
    ASSERT_NE(input, nullptr);
    TfrmHangerType *hanger = input->frmHangerType1;
    QTest::mouseClick(hanger->HG_VOR_CH, Qt::LeftButton);
    QCoreApplication::processEvents();
    const QString manual = QStringLiteral("Manually: 180125");
    ASSERT_EQ(form->StatusHangerState->text(), manual);

    messages.Answer(mrOk); // the proposed height
    next();
    QCoreApplication::processEvents();
    EXPECT_NEAR(static_cast<double>(form->EditFeld[1]->MM()), 2800, 1e-9);
    EXPECT_TRUE(hanger->myHangerPreSelRec.xVGB_KZ);
    EXPECT_EQ(form->StatusHangerState->text(), manual);

    // The second Next starts from the accepted 2800 mm. Had the form dropped the type after the
    // first run, this build would select a hanger automatically and the flag would stay false.
    next();
    EXPECT_GE(builds, 2);
    EXPECT_TRUE(preselectedAtSecondBuild) << "designed with the user's type, not automatically";
}
