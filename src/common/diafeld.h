#pragma once

// Program-wide globals through which the modules hand each other the
// current support, the catalogue readers' state and the last message, plus
// the small text, number-format and message-routing helpers many use.

#include "common/FixedField.h"
#include "common/WidecharSetU.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <cstdint>

/// A numbered message: the stop reason left by a selection step.
struct T_TXT_FMT_Rec
{
    std::int16_t NR = 0; ///< 0 = none
    QString Msg;
};

// ---- globals (live for the whole run; strings start empty)
/// Mode of the next catalogue or text-table read ("S ", "RN", ...).
inline TFixedChars<2> ReadMode = BlankChars<2>();
/// Outcome of the last catalogue or text-table read (0 found).
inline std::int16_t ReadStatus = 0;
/// The support key of the support being worked on, as decimal text.
inline QString CurrentSupportKeyText;
/// The support key last clicked in the drawing selection list, paged to in
/// the review window or last saved; 0 for none.
inline std::int64_t SelectedSupportKey = 0;
/// True: routed messages are shown; False (batch runs): only kept.
inline bool InteractiveMessages = true;
/// The last routed message that was not shown, on one line.
inline QString LastMessageText;
/// The numbered message left by the last selection step that stopped.
inline T_TXT_FMT_Rec CalcMessage;
/// Folder of the program file with a trailing separator.
inline QString ProgramDir;
/// Abbreviation of the print language.
inline QString PrintLanguage;
/// The options password while the options dialog runs.
inline QString OptionsPassword;
/// The statement of the last drawing selection filter (empty until one ran),
/// with the parameter :CurrentProjectId and the filter's own named
/// parameters, whose values are DrawingSelectionParameters: a reader binds
/// both, so nothing typed into the filter ever becomes SQL text.
inline QString DrawingSelectionSql;
/// The values of the filter's parameters, by name without the colon.
inline QVariantMap DrawingSelectionParameters;
/// The user's company logo as stored (encoded picture bytes).
inline QByteArray CustomerLogo;
inline bool CnStandard = false;
inline bool ExtendedLoadRangeFlag = false;
inline bool CompanyLogoFlag = false;
inline bool PrintNoteFlag = false;
/// Own weight of the support's parts in kg.
inline double OwnWeight = 0.0;
inline bool ShowSelectionFlag = false;

// ---- set by the main window for the modules it opens
/// Before the designer: static design (True, False); before Modify: True.
inline bool StressFlagStaticOrCold = false;
inline bool StressFlagCold = false;
/// True at every activation of the main window and after Designer/Modify.
inline bool DrawingWindowNormalMode = true;
/// True while Modify runs after the review closed with OK.
inline bool OpenedFromReview = false;
/// True before every drawing step of the designer.
inline bool DrawingLibMessagesOn = true;
/// "Delete of additional feats" (True) or "Add additional feats" (False).
inline bool AdditionalFeatsDelete = false;
/// "Add HD-Design ..." (True) or "Remove HD-Design ..." (False).
inline bool HdSwitchToHd = false;
/// Files named on the command line for the import and the backup read-in.
inline QString CmdLineImportFile;
inline QString CmdLineBackupFile;
/// The program asked to be started again when it ends.
inline bool RestartRequested = false;

// ---- numbered messages
void SetTxtFmt(std::int16_t number, const QString &text, T_TXT_FMT_Rec &record);
void ClearTxtFmt(T_TXT_FMT_Rec &record);

// ---- routed message boxes: shown while InteractiveMessages is on,
// otherwise kept in LastMessageText and answered without a window.
int RoutedMsgInfoOk(const QString &text);
int RoutedMsgInfoYesNo(const QString &text, int defaultResult);
int RoutedMsgWarningYesNo(const QString &text, int defaultResult);
int RoutedMsgWarningOk(const QString &text);
int RoutedMsgConfirmYesNoAll(const QString &text, int defaultResult);

// ---- text helpers
/// True when the character is a member of the set of byte characters.
bool CharInCharSet(QChar c, const TSysCharSet &set);
QString ReplaceChar(const QString &text, QChar oldChar, QChar newChar);
QString ReplaceFirstOccurrence(const QString &text, const QString &oldPart, const QString &newPart);
QString RemoveAllBlanks(const QString &text);
bool IsFreeOfSpecialChars(const QString &text);
QString SafeFileName(const QString &text);
QString StringsToCommaList(const QStringList &list);
QString IntToStrWidth(int value, int width);
/// "%*.*f" with the program's decimal separator; a first dropped digit of 5
/// or more rounds the magnitude up (2.5 gives "3").
QString FloatToStrWidth(int width, int decimals, double value);
QString GetMyDocumentsFolder();
/// The folder a file or folder dialog of the program starts in: the folder
/// the user last chose in one of them during this run, while it exists;
/// else the user's documents folder (made when it is missing); else the home
/// folder. Never the program's folder nor the working directory.
QString DialogStartFolder();
/// Notes the folder of a file or folder the user chose in a dialog (or the
/// folder itself); the next dialog starts there. Empty texts are ignored.
void RememberDialogFolder(const QString &fileOrFolder);
