// Seeded mutations of the import fixtures: every read ends with a table or
// with a message box, never a crash, a hang or a read that fails silently.

#include "ImportFixture.h"

#include <QFile>
#include <QTemporaryDir>

#include <random>

using namespace zapra::test;

namespace {

// Makes one to eight random edits on its own copy of the bytes, so the caller's original stays as
// it was. Every choice is drawn from `random`, which the caller shares between calls: a result
// depends on all the draws before it.
QByteArray mutate(QByteArray bytes, std::mt19937 &random)
{
    // A braced list, not a string: nothing is appended, so `sizeof inserts` is 13 and the '\0' in
    // the middle is drawn like the others.
    const char inserts[] = {';', '\r', '\n', ':', '.', ',', '\0', '\xEF', '\xBB', '\xBF', '\xFF', '\xFE', 'E'};
    const int edits = 1 + static_cast<int>(random() % 8);
    for (int i = 0; i < edits; ++i) {
        // Gives 0 for an empty array, where the modulo would divide by zero; otherwise an index
        // below the size.
        const auto at = [&]() { return bytes.isEmpty() ? 0 : static_cast<qsizetype>(random() % bytes.size()); };
        switch (random() % 6) {
        case 0:
            if (!bytes.isEmpty())
                bytes[at()] = static_cast<char>(random() & 0xFF);
            break;
        case 1:
            bytes.insert(at(), inserts[random() % sizeof inserts]);
            break;
        case 2:
            if (!bytes.isEmpty())
                bytes.remove(at(), 1 + static_cast<qsizetype>(random() % 16));
            break;
        case 3:
            // A non-empty array loses at least its last byte; position 0 leaves an empty file.
            bytes.truncate(at());
            break;
        case 4:
            // Puts a UTF-8 or UTF-16LE byte order mark in front without recoding the rest, so the
            // mark may contradict the text.
            bytes.prepend(random() % 2 ? QByteArray("\xEF\xBB\xBF") : QByteArray("\xFF\xFE"));
            break;
        default:
            bytes.insert(at(), QByteArray(static_cast<qsizetype>(random() % 64), ';'));
            break;
        }
    }
    return bytes;
}

} // namespace

TEST_F(ImportReaders, MutatedFilesEndInATableOrABox)
{
    const char *fixtures[] = {"alias_ok.alx", "rohr2_ok.zcd", "autopipe_ok.apxt", "table.csv", "text_ragged.txt"};
    // One generator serves all fixtures: another fixture order or run count changes the later
    // mutations.
    std::mt19937 random(20261214);
    QTemporaryDir dir;
    int tables = 0;
    int refused = 0;
    for (const char *fixture : fixtures) {
        QFile source(importFixture(fixture));
        ASSERT_TRUE(source.open(QIODevice::ReadOnly));
        const QByteArray original = source.readAll();
        // A .csv has no reader of its own outside the filter "All files".
        QString suffix = QString::fromLatin1(fixture).section(QLatin1Char('.'), -1);
        if (suffix == QLatin1String("csv"))
            suffix = QStringLiteral("txt");
        for (int run = 0; run < 600; ++run) {
            const QString name = dir.filePath(QStringLiteral("m%1.%2").arg(run).arg(suffix));
            QFile out(name);
            ASSERT_TRUE(out.open(QIODevice::WriteOnly));
            out.write(mutate(original, random));
            out.close();
            // A box left from an earlier run would satisfy the check for a message below.
            presenter.Clear();
            ResetImportOptions();
            if (read(name)) {
                ++tables;
                EXPECT_GE(data.Rows(), 0);
                for (int r = 1; r <= std::min(data.Rows(), 3); ++r)
                    for (int c = 1; c <= std::min(data.Cols(), 30); ++c)
                        (void)data.Cells(r, c);
            } else {
                ++refused;
                ASSERT_FALSE(boxes().isEmpty()) << fixture << " run " << run << " failed without a message";
            }
            QFile::remove(name);
        }
    }
    // Both outcomes must occur, or one branch of the loop was never tested in 3000 reads.
    EXPECT_GT(tables, 0);
    EXPECT_GT(refused, 0);
}
