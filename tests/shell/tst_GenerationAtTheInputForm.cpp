// A generation of the automation with the real support input form as its
// design step: the form comes up with the client's description, the
// engineer types the support and presses Next, the support is stored and
// handed to the client.
#include "data/CatalogueFixture.h"
#include "OLE_SERVER/ClassFactories.h"
#include "OLE_SERVER/SP3dfuell.h"
#include "OLE_SERVER/SupportInputData_def.h"
#include "OLE_SERVER/application_def.h"
#include "OLE_SERVER/pipe_def.h"
#include "data/store/KFields.h"
#include "input/InputFormTyping.h"
#include "input/gui/MIV100.h"
#include "input/gui/ufrmConfigOptions.h"
#include "platform/com/ClassFactory.h"
#include "platform/registry/Registry.h"
#include "shell/MainOleServU.h"
#include "support/TestEnvironment.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

using namespace zapra;
using namespace zapra::ole;

namespace {

class GenerationAtTheInputForm : public zapra::test::CatalogueFixture
{
protected:
    void SetUp() override
    {
        CatalogueFixture::SetUp();
        ASSERT_TRUE(fDir.isValid());
        RegisterConfigurationFrames();
        registry::SetHiveFile(registry::TRootKey::CurrentUser, fDir.filePath(QStringLiteral("HKCU.ini")));
        registry::SetHiveFile(registry::TRootKey::LocalMachine, fDir.filePath(QStringLiteral("HKLM.ini")));
        RestartLogWriter();
        RegisterClassFactories();
        SetInteractiveDesign(&DesignAtTheInputForm);
    }
    void TearDown() override
    {
        SetInteractiveDesign({});
        Positioned() = TPositionedObjects{};
        registry::SetHiveFile(registry::TRootKey::LocalMachine, QString());
        registry::SetHiveFile(registry::TRootKey::CurrentUser, fDir.filePath(QStringLiteral("empty.ini")));
        RestartLogWriter();
        CatalogueFixture::TearDown();
    }
    QTemporaryDir fDir;
};

} // namespace

TEST_F(GenerationAtTheInputForm, NextAtTheRealFormStoresTheSupportAndHandsItToTheClient)
{
    const ComPtr<TApplication> app = com::CreateDirect<TApplication>();
    const ComPtr<TSupportInputData> input = com::CreateDirect<TSupportInputData>();
    const ComPtr<TPipe> pipe = com::CreateDirect<TPipe>();
    pipe->Set_Diameter(114.3);
    pipe->Set_Load(10.0);
    pipe->Set_IsHotLoad(true);
    input->Set_Pipe(com::QueryInterface<IPipe>(pipe));
    input->Set_HangerMarkNo(QStringLiteral("OLE-1"));
    input->Set_ConfigurationNumber(101);

    // The engineer: waits for the form, checks what it shows, types the
    // support and presses Next.
    int forms = 0;
    QString markShown;
    QString title;
    bool typed = false;
    QTimer engineer;
    engineer.setInterval(50);
    QObject::connect(&engineer, &QTimer::timeout, [&] {
        auto *form = qobject_cast<TFMIV100 *>(QApplication::activeModalWidget());
        if (form == nullptr)
            return;
        engineer.stop();
        ++forms;
        markShown = form->UPOS->text().trimmed();
        title = form->windowTitle();
        typed = zapra::test::TypeStaticSupport101(*form, QStringLiteral("OLE-1"));
        QTest::mouseClick(form->Weiter, Qt::LeftButton);
        if (form->isVisible()) // Next refused the design: leave the form
            form->reject();
    });
    engineer.start();
    messages.Clear();
    const ComPtr<ISupport> support = app->GenerateSupport(QVariant::fromValue(com::TUnknownRef(input.get())));
    engineer.stop();

    QStringList shown;
    for (const TMessageRequest &r : messages.Requests())
        shown << r.text;
    ASSERT_EQ(forms, 1);
    EXPECT_EQ(markShown, QStringLiteral("OLE-1")) << "the form shows the client's description";
    EXPECT_TRUE(title.contains(QStringLiteral("ZAPRA V10 - OLE-Server"))) << title.toStdString();
    EXPECT_TRUE(typed);
    ASSERT_TRUE(support) << shown.join(QStringLiteral(" | ")).toStdString();
    const std::int64_t key = ComposeSupportKey(KFields.K_NR, KFields.K_LFD_NR);
    EXPECT_EQ(support->Get_ZapraDrwNo(), key);
    EXPECT_EQ(support->Get_HangerMarkNo(), QStringLiteral("OLE-1"));
    EXPECT_EQ(support->Get_ConfigurationNumber(), 101);
    // Stored as calculated at the form.
    const auto stored = zapra::test::isql(
        databaseFile(data::DatabaseKind::Project),
        QStringLiteral("SET LIST ON;\nSELECT TRIM(K_POS_NR) AS MARK, K_A_NR AS CONFIGURATION, "
                       "(SELECT COUNT(*) FROM KONBTL10 WHERE KB_F_NR_AUS = K_F_NR_AUS) AS PARTS FROM KONSTR10 "
                       "WHERE K_F_NR_AUS = %1;\n")
            .arg(key));
    const QString row = stored.out.simplified();
    EXPECT_TRUE(row.startsWith(QStringLiteral("MARK OLE-1 CONFIGURATION 101 PARTS "))) << stored.out.toStdString();
    EXPECT_FALSE(row.endsWith(QStringLiteral("PARTS 0"))) << stored.out.toStdString();
    // Configuration 101 places no part (its arrangement selects no branch):
    // the client gets the support with an empty part list after the box.
    EXPECT_EQ(support->Get_PartList()->Get_ItemCount(), 0);
    EXPECT_TRUE(shown.contains(QStringLiteral("GeneratePartAndJointList : No building connection parts in Z3D_BTLE array")))
        << shown.join(QStringLiteral(" | ")).toStdString();
}
