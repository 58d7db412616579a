// The import form with a text file of 10,000 rows x 30 columns whose first
// row names 30 import fields: loaded into the grid with its captions bound,
// and the import range narrowed to 10 rows and widened to 10,000 again.
// Aims: loading at most 1 s, each range change at most 200 ms (one core).

#include "common/TextFiles.h"
#include "common/ZA_MsgDlgBoxs.h"
#include "import/ImportConsts.h"
#include "import/ImportObject.h"
#include "import/ImportOpt.h"
#include "import/gui/MIV20.h"

#include <QApplication>
#include <QSpinBox>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

// Runs the import form without a user. `Setup` installs `FirstRowNames` through
// `SetImportDialogs`, writes the text file and hands out loaded forms, whose open-file question is
// answered by a lambda. One benchmark builds and loads a new form in each pass, while the other
// keeps one form and applies range changes by calling `Timer2Timer` directly. Each form points
// back into its `Setup`, so the `Setup` must outlive it.
class FirstRowNames : public IImportDialogs
{
public:
    bool ShowInformation(TImportInformation &information) override
    {
        information.firstRow = true;
        return true;
    }
};

QString writeTextFile(const QDir &dir, int rows, int cols)
{
    QStringList names;
    // Counts from 1, so entry 0 of the pick list is left out and 30 columns need entries 1 to 30.
    for (int c = 1; c <= cols; ++c)
        names << ImportFieldPickList()[static_cast<std::size_t>(c)].Name;
    QStringList lines{names.join(QLatin1Char(';'))};
    for (int r = 1; r <= rows; ++r) {
        QStringList cells;
        // Semicolons part the cells, so the decimal comma can stand unquoted: row 998 starts
        // "H-998;1,2;1,3", since 998 % 997 is 1.
        for (int c = 1; c <= cols; ++c)
            cells << (c == 1 ? QStringLiteral("H-%1").arg(r) : QStringLiteral("%1,%2").arg(r % 997).arg(c));
        lines << cells.join(QLatin1Char(';'));
    }
    const QString name = dir.filePath(QStringLiteral("plant.txt"));
    zapra::SaveTextFileLines(name, lines, zapra::TTextEncoding::Windows1252);
    return name;
}

struct Setup
{
    Setup()
    {
        ResetImportOptions();
        previousDialogs = SetImportDialogs(&dialogs);
        file = writeTextFile(QDir(dir.path()), 10000, 30);
    }
    // Runs before the members are destroyed, so the installed pointer is replaced while `dialogs`
    // still exists.
    ~Setup() { SetImportDialogs(previousDialogs); }

    std::unique_ptr<TFMIV20> loadedForm() const
    {
        auto form = std::make_unique<TFMIV20>();
        form->OptionsChecked = true;
        // Stands in for the file dialog; returning true reports a chosen file. The captured `this`
        // ties the form to this `Setup`.
        form->ImportData->OpenDialogImportFile = [this](QString &name, int &index) {
            name = file;
            index = 1;
            return true;
        };
        form->ImportDataBtnClick();
        return form;
    }

    // Must be declared before `scope`, which takes its address and, being destroyed first, never
    // outlives it.
    TScriptedMessagePresenter presenter;
    TScopedMessagePresenter scope{&presenter};
    FirstRowNames dialogs;
    IImportDialogs *previousDialogs = nullptr;
    QTemporaryDir dir;
    QString file;
};

void BM_LoadTenThousandRowsThirtyColumns(benchmark::State &state)
{
    Setup setup;
    for (auto _ : state) {
        auto form = setup.loadedForm();
        // 10,000 data rows and the caption row make 10,001.
        if (form->ImportDataGrid->RowCount() != 10001 || form->ImportDataGrid->Cells(31, 0).isEmpty()) {
            state.SkipWithError("the file was not loaded with its captions");
            break;
        }
        // Destroying the form is kept out of the measured time.
        state.PauseTiming();
        form.reset();
        state.ResumeTiming();
    }
}

void BM_RangeNarrowedAndWidened(benchmark::State &state)
{
    Setup setup;
    auto form = setup.loadedForm();
    // Argument 0 times narrowing to 10 rows, argument 1 widening to 10,000.
    const bool narrow = state.range(0) == 0;
    for (auto _ : state) {
        state.PauseTiming();
        // The opposite range is set and applied untimed, so that each timed `Timer2Timer` call has
        // a real change to carry out. The row count checked afterwards includes the caption row:
        // 10 + 1 = 11.
        form->LastImportRow->setValue(narrow ? 10000 : 10);
        form->Timer2Timer();
        form->LastImportRow->setValue(narrow ? 10 : 10000);
        state.ResumeTiming();
        form->Timer2Timer();
        if (form->ImportDataGrid->RowCount() != (narrow ? 11 : 10001)) {
            state.SkipWithError("the range was not applied");
            break;
        }
    }
}

} // namespace

BENCHMARK(BM_LoadTenThousandRowsThirtyColumns)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RangeNarrowedAndWidened)->Arg(0)->Arg(1)->ArgName("widen")->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    // Has to be set before `QApplication` is constructed, because the platform plugin is loaded
    // there.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
