/*
 * Binds command names of the main window to functions that build the matching windows.
 * Registration itself constructs no form: setModule receives a lambda, and the form comes into
 * being when that lambda is called. Some forms are built with new, others through
 * T_TemplateFormSelGrids::CreateForm, and both kinds are returned as a std::unique_ptr to
 * TTravikForm, so the caller owns the window. TFMIVS20 and TFMIVS10 serve two commands apiece,
 * told apart by a global flag that the lambda writes before it constructs the form.
 */
#include "lists/gui/ListModules.h"

#include "common/diafeld.h"

#include "lists/gui/MIV12.h"
#include "lists/gui/MIV14.h"
#include "lists/gui/MIV31.h"
#include "lists/gui/MIV4.h"
#include "lists/gui/MIV51.h"
#include "lists/gui/MIV9.h"
#include "lists/gui/MIVS10.h"
#include "lists/gui/MIVS11.h"
#include "lists/gui/MIVS12.h"
#include "lists/gui/MIVS20.h"
#include "lists/gui/MIVS21.h"
#include "lists/gui/MIVS71.h"
#include "lists/gui/MIVS2.h"
#include "lists/gui/MIVS8.h"
#include "lists/gui/MIVS8mail.h"
#include "lists/gui/MIVS9.h"
#include "lists/gui/MIVCP.h"

void RegisterListModules(const TListModuleSetter &setModule)
{
    setModule(QStringLiteral("Select drawings"), [] { return std::unique_ptr<TTravikForm>(new TFMIV51()); });
    setModule(QStringLiteral("Delete drawing"), [] { return std::unique_ptr<TTravikForm>(new TFMIVS2()); });
    setModule(QStringLiteral("Create backup of stored drawings (ZBF out)"),
              [] { return std::unique_ptr<TTravikForm>(new TFMIVS8()); });
    // The run of spaces belongs to the name handed to setModule, so tidying it would register a
    // different command.
    setModule(QStringLiteral("Read backup of stored drawings    (ZBF in)"),
              [] { return std::unique_ptr<TTravikForm>(new TFMIVS9()); });
    setModule(QStringLiteral("Copy / Move drawings"),
              [] { return std::unique_ptr<TTravikForm>(T_TemplateFormSelGrids::CreateForm<TFMIVCP>()); });
    setModule(QStringLiteral("RUNMIV4"),
              [] { return std::unique_ptr<TTravikForm>(T_TemplateFormSelGrids::CreateForm<TFMIV4>()); });
    setModule(QStringLiteral("Hanger Mark"),
              [] { return std::unique_ptr<TTravikForm>(T_TemplateFormSelGrids::CreateForm<TFMIV12>()); });
    setModule(QStringLiteral("Hanger Data"),
              [] { return std::unique_ptr<TTravikForm>(T_TemplateFormSelGrids::CreateForm<TFMIV14>()); });
    setModule(QStringLiteral("Extended data transfer to EXCEL"),
              [] { return std::unique_ptr<TTravikForm>(T_TemplateFormSelGrids::CreateForm<TFMIV31>()); });
    setModule(QStringLiteral("Modify project data"), [] { return std::unique_ptr<TTravikForm>(new TFMIVS11()); });
    setModule(QStringLiteral("Set 'Ckecked by' flag"), [] { return std::unique_ptr<TTravikForm>(new TFMIVS12()); });
    setModule(QStringLiteral("Add or revise items on bill of material"),
              [] { return std::unique_ptr<TTravikForm>(new TFMIV9()); });
    setModule(QStringLiteral("Change Hanger mark N\u00b0"), [] { return std::unique_ptr<TTravikForm>(new TFMIVS21()); });
    setModule(QStringLiteral("Add HD-Design (hot-dip galvanized) to components"), [] {
        // Written at each opening and not at registration, so the value left by the opposite
        // command cannot carry over. Both commands share the flag: the one opened last decides it.
        HdSwitchToHd = true;
        return std::unique_ptr<TTravikForm>(new TFMIVS20());
    });
    setModule(QStringLiteral("Remove HD-Design (hot-dip galvanized) from components"), [] {
        HdSwitchToHd = false;
        return std::unique_ptr<TTravikForm>(new TFMIVS20());
    });
    setModule(QStringLiteral("Add additional feats"), [] {
        // The same scheme as above: false stands for adding here, true for deleting in the next
        // command.
        AdditionalFeatsDelete = false;
        return std::unique_ptr<TTravikForm>(new TFMIVS10());
    });
    setModule(QStringLiteral("Delete of additional feats"), [] {
        AdditionalFeatsDelete = true;
        return std::unique_ptr<TTravikForm>(new TFMIVS10());
    });
    setModule(QStringLiteral("Design for increased requirments -> Standard"),
              [] { return std::unique_ptr<TTravikForm>(new TFMIVS71()); });
    // Both names get the same maker. They are char pointers here, so fromLatin1 converts them at
    // run time; QStringLiteral takes nothing but a literal.
    for (const char *command : {"btnSendMail", "mnuSendMail"})
        setModule(QString::fromLatin1(command), [] { return std::unique_ptr<TTravikForm>(new TFMIVS8mail()); });
}
