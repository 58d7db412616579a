// Where the embedded engine keeps its lock files: a folder of the user's own.
#include "platform/db/FirebirdEnvironment.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

using zapra::db::chooseFirebirdLockFolder;

namespace {

// lstat looks at a link itself, not at its target. A path that cannot be read gives 0, which fails
// the comparison with 0700, and the mask 07777 keeps the setuid, setgid and sticky bits, so an
// extra one of these fails it too.
mode_t modeOf(const QString &path)
{
    struct stat st {};
    if (::lstat(QFile::encodeName(path).constData(), &st) != 0)
        return 0;
    return st.st_mode & 07777;
}

} // namespace

TEST(FirebirdLockFolder, ChoosesTheEnvironmentThenTheRuntimeFolderThenTheDataFolder)
{
    QTemporaryDir dir;
    const QString runtime = dir.filePath(QStringLiteral("run"));
    const QString data = dir.filePath(QStringLiteral("data/zapra")); // not made yet
    ASSERT_TRUE(QDir().mkpath(runtime));
    QString error;

    // A folder named by the environment wins although the runtime folder is usable, and comes back
    // unchanged even though the test never made it.
    EXPECT_EQ(chooseFirebirdLockFolder(QStringLiteral("/somewhere/named"), runtime, data, &error),
              QStringLiteral("/somewhere/named"));

    const QString inRuntime = chooseFirebirdLockFolder({}, runtime, data, &error);
    EXPECT_EQ(inRuntime, runtime + QStringLiteral("/zapra-firebird")) << error.toStdString();
    EXPECT_EQ(modeOf(inRuntime), mode_t(0700));

    // No runtime folder, a missing one, or a relative one: the data folder.
    for (const QString &badRuntime : {QString(), dir.filePath(QStringLiteral("gone")), QStringLiteral("run")}) {
        // The first round has to make the data folder along with its missing parents; the next two
        // find it in place and must return the same path.
        const QString inData = chooseFirebirdLockFolder({}, badRuntime, data, &error);
        EXPECT_EQ(inData, data + QStringLiteral("/firebird-lock")) << badRuntime.toStdString() << error.toStdString();
        EXPECT_EQ(modeOf(inData), mode_t(0700));
    }

    // With no candidate left the result is empty and the reason is in the error text.
    EXPECT_TRUE(chooseFirebirdLockFolder({}, {}, {}, &error).isEmpty());
    EXPECT_FALSE(error.isEmpty());
}

TEST(FirebirdLockFolder, AnExistingFolderIsNarrowedAndALinkIsRefused)
{
    QTemporaryDir dir;
    const QString data = dir.filePath(QStringLiteral("data"));
    const QString lock = data + QStringLiteral("/firebird-lock");
    ASSERT_TRUE(QDir().mkpath(lock));
    // The mode mkpath gives depends on the umask, so chmod sets a wide one explicitly; otherwise
    // the folder might be narrow from the start and the check below would prove nothing.
    ASSERT_EQ(::chmod(QFile::encodeName(lock).constData(), 0777), 0);
    QString error;
    EXPECT_EQ(chooseFirebirdLockFolder({}, {}, data, &error), lock) << error.toStdString();
    EXPECT_EQ(modeOf(lock), mode_t(0700));

    // A link planted under the name could lead the lock files anywhere.
    const QString other = dir.filePath(QStringLiteral("other"));
    const QString linked = dir.filePath(QStringLiteral("linked"));
    ASSERT_TRUE(QDir().mkpath(other));
    ASSERT_TRUE(QDir().mkpath(linked));
    // The target is a real folder of the same user, so only a look at the link itself can tell the
    // difference.
    ASSERT_TRUE(QFile::link(other, linked + QStringLiteral("/firebird-lock")));
    EXPECT_TRUE(chooseFirebirdLockFolder({}, {}, linked, &error).isEmpty());
    EXPECT_TRUE(error.contains(QStringLiteral("not a folder"))) << error.toStdString();
}

TEST(FirebirdLockFolder, AFolderOfAnotherUserIsNotUsed)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs root to hand a folder to another user";
    QTemporaryDir dir;
    const QString runtime = dir.filePath(QStringLiteral("run"));
    const QString data = dir.filePath(QStringLiteral("data"));
    const QString foreignLock = data + QStringLiteral("/firebird-lock");
    ASSERT_TRUE(QDir().mkpath(runtime));
    ASSERT_TRUE(QDir().mkpath(foreignLock));
    // Root can write to both folders whoever owns them, so the refusal has to come from comparing
    // owners, not from a failed write.
    ASSERT_EQ(::chown(QFile::encodeName(runtime).constData(), 65534, 65534), 0);
    ASSERT_EQ(::chown(QFile::encodeName(foreignLock).constData(), 65534, 65534), 0);
    QString error;
    // Another user's runtime folder is passed over; their lock folder refused.
    EXPECT_TRUE(chooseFirebirdLockFolder({}, runtime, data, &error).isEmpty());
    EXPECT_TRUE(error.contains(QStringLiteral("belongs to another user"))) << error.toStdString();
}
