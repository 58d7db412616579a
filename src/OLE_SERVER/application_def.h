#pragma once

// The automation's entry object (coclass Application): a client reads a
// stored support with its positioned parts, lists the supports of a
// project, deletes one, and asks for the last error; and the wrappers of
// the message boxes the automation shows, which a machine-wide switch
// suppresses.

#include "OLE_SERVER/InternalInterface_defs.h"
#include "OLE_SERVER/Matrix_Funcs.h"
#include "OLE_SERVER/TypDefs.h"

#include <functional>

namespace zapra::ole {

/// HKEY_LOCAL_MACHINE key of the switch `ForceSkipAllInterOpMsgs`.
inline const QString AutomationMachineKey = QStringLiteral("\\Software\\TRAVIK\\ZAPRA2020\\automation");

/// True when the key exists and `ForceSkipAllInterOpMsgs` reads True; read
/// anew on every call. A value that is missing or no Boolean logs its error
/// and three empty lines and gives False.
bool SkipInteropMessages();
/// The program's error, information or warning box with OK and its result;
/// 1 at once, nothing shown, while SkipInteropMessages.
int InteropErrorMsg(const QString &text);
int InteropInfoMsg(const QString &text);
int InteropWarningMsg(const QString &text);

/// The pipe's distance from the middle of the two building connection
/// points, mm, in plan view (0 below 10 mm); written by
/// CheckConnectionGeometry.
inline double ConnectionOffset = 0;

/// Whether the two building connection points of Data fit the pipe, in plan
/// view (z taken as 0) in the frame of the pipe centre whose x axis runs
/// along the pipe (horizontal pipe: PipeXDir) or across the line from the
/// first point to the pipe (vertical pipe). A failure shows its message
/// through InteropErrorMsg and answers False; an offset of the pipe up to
/// 100 mm is shown through InteropInfoMsg. Afterwards the first point lies
/// on the left of that axis (the two points and their structure details are
/// exchanged when needed).
bool CheckConnectionGeometry(TSupportDataRec &Data, bool PipeIsHorizontal, const TVector4 &PipeXDir);

/// Writes the column header of a part list and one line per part through
/// the log (nothing for an empty or missing list).
void LogPartList(const ComPtr<IPartCollection> &Parts);
/// LogPartList of a support's part list; nothing without a support.
void LogSupportPartList(const ComPtr<ISupport> &Support);

/// The modal result of the support input form when the design was completed
/// with Next.
inline constexpr int DesignCompletedResult = 1245;
/// Shows the support input form for the loaded support record and answers
/// its modal result. The program installs its form; tests script the design.
using TInteractiveDesign = std::function<int()>;
/// Installs the design step (empty: none; a generation then fails with
/// "The support input form is not available in this program"); returns the
/// previous one.
TInteractiveDesign SetInteractiveDesign(TInteractiveDesign design);

/// The default configuration of a generation without one: by the number of
/// building connection points, movement, a horizontal pipe, a single point
/// below the pipe centre and a stored support found for the description.
int DefaultConfigurationNumber(int points, bool moving, bool horizontal, bool pointBelowPipe, bool existingFound);

class TApplication : public com::TAutoObject, public virtual IApplication
{
public:
    TApplication();
    ~TApplication() override;

    void Initialize() override;

    /// The one stored support the arguments select, read and placed part by
    /// part in a calculation context of its own (the support the windows
    /// show stays as it was); none with errors 1 to 3.
    ComPtr<ISupport> GetSupportDetails(std::uint64_t ProjectID, const QString &HangerMarkNo,
                                       std::uint64_t ZapraDrwNo) override;
    QString Get_Version() override;
    /// One item per stored support of the project, in ascending support key.
    void getDrawingList(std::uint64_t ProjectID, ComPtr<IDrawingList> &DrawingList) override;
    void GetLastError(std::int32_t &ErrorNo, QString &ErrorMsg) override;
    /// The support a client describes (SupportInputData), designed by the
    /// engineer at the support input form, stored and returned with its
    /// positioned parts; none when the description is refused or the design
    /// is not completed.
    ComPtr<ISupport> GenerateSupport(const QVariant &SupData) override;
    /// Deletes the one stored support the arguments select with its parts
    /// list and extra items; 0, or the error number (1 to 3, 99).
    std::int32_t DeleteSupport(std::uint64_t ProjectID, const QString &HangerMarkNo,
                               std::uint64_t ZapraDrwNo) override;

    /// Prepares the support record from D (user defaults, project, existing
    /// support, valid values, configuration, position, heights), lets the
    /// engineer design it and stores and places it. 0 done; -1 not
    /// completed; -81 unknown project; -97 stored but not placed; -98 not
    /// stored; -99 any other failure (shown as "(ex99) Exception occured: ...").
    int DesignSupportInteractively(const TSupportDataRec &D);
    /// Stores the loaded support under its key (replacing a stored one, or
    /// taking the user's next running number); false after its error box.
    bool StoreGeneratedDrawing();

protected:
    bool DeclaresInterface(const QUuid &iid) const override { return iid == IApplication::IID; }

private:
    /// The key of the one support the arguments select in the project table,
    /// or 0 with the error set (1, 2 or 3).
    std::int64_t SelectSupport(std::uint64_t ProjectID, const QString &HangerMarkNo, std::uint64_t ZapraDrwNo);
    void SetError(int number, const QString &text);

    ComPtr<IConnectionPointCollection> fBuildingConnectionPoints;
    ComPtr<IPipe> fPipe;
    ComPtr<IInternalSupport> fSupport;
    QString fProjectDirectory;
    QString fZapraDrwNo;
    QString fHangerMarkNo;
    TSupportDataRec SupportData;
    bool PipeIsHorizontal = false;
    QString fErrorStr;
    std::int32_t fErrorNo = 0;
};

} // namespace zapra::ole
