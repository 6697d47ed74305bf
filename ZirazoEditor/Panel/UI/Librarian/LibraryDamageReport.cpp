/*
 * Builds the messages about damaged library files and factory content that could not be installed,
 * and shows each pending one in its own error box. The text functions only format what they are
 * given. TellDamagedLibraries fetches the figures from the libraries, has the library forget the
 * matter and then opens the box, so a second call does not repeat it. IsALibraryDamaged tests the
 * same four conditions without showing or changing anything.
 */
#include "Panel/UI/Librarian/LibraryDamageReport.h"

#include "KXFramework/Platform/Windows/MessageBox.h"
#include "Panel/Engine/Librarian/LibrarianLibraries.h"
#include "Panel/Engine/Librarian/ZirazoLibrary.h"
#include "Panel/Engine/Librarian/ZirazoPackLibrary.h"
#include "Panel/UI/Librarian/LibrarianMessages.h"

namespace KX {

// The left-out files a report names; past them it gives only their count.
constexpr size_t kNamedLeftOutFiles = 10;

// The first sentence is assembled in pieces: the taken-back clause starts with a comma and the
// full stop comes with the damaged file's path, so the sentence closes properly with or without
// that clause.
WideString DamagedZirazoLibraryText(uint32_t read, uint32_t takenBack, const std::vector<WideString>& leftOut,
                                    const WideString& damagedCopy)
{
    WideString text = WideString::Format(u"The Zirazo library file could not be read whole. %d Zirazos were read from it "
                                         u"with their stars and places",
                                         int(read));
    if (takenBack > 0)
        text += WideString::Format(u", and %d Zirazo files of the Zirazos folder that it no longer named were taken back "
                                   u"in at the end of the list, without their stars",
                                   int(takenBack));
    text += WideString::Format(u". The damaged file is kept as %s", damagedCopy.GetConstBuffer());
    if (leftOut.empty())
        return text;
    text += WideString::Format(u"\n\n%d Zirazo files of the Zirazos folder were never in the library and stay out of it "
                               u"(move one out of the folder and drop it on the list to bring it in):",
                               int(leftOut.size()));
    // With 12 files left out, 10 are named and the last line reads "and 2 more."; with exactly 10
    // there is no such line.
    for (size_t i = 0; i < leftOut.size() && i < kNamedLeftOutFiles; ++i)
        text += WideString(u"\n") + leftOut[i];
    if (leftOut.size() > kNamedLeftOutFiles)
        text += WideString::Format(u"\nand %d more.", int(leftOut.size() - kNamedLeftOutFiles));
    return text;
}

WideString DamagedPackLibraryText(uint32_t read, const WideString& damagedCopy)
{
    return WideString::Format(u"The Library Packs file could not be read whole. %d Library Packs were read from it. "
                              u"The damaged file is kept as %s",
                              int(read), damagedCopy.GetConstBuffer());
}

// An install that was not stored is told without counts, so that case is settled before they are
// formatted. Otherwise 3 missing of 40 wanted gives "3 of the 40", and the retried flag picks the
// closing sentence.
WideString FactoryInstallText(const LZirazoLibrary::FactoryInstall& install, const WideString& folder)
{
    if (install.missing == 0)
        return WideString();
    const WideString where = WideString::Format(u"The disk holding %s is full or cannot be written. ", folder.GetConstBuffer());
    if (!install.stored)
        return WideString(u"The factory Zirazos could not be stored in the library. ") + where
               + WideString(u"They are installed again at the next start.");
    const WideString told = WideString::Format(u"%d of the %d factory Zirazos could not be installed. ",
                                               int(install.missing), int(install.wanted));
    return told + where
           + WideString(install.retried ? u"They are installed at the next start once there is room."
                                        : u"They cannot be installed again by a later start.");
}

WideString FactoryPackText(const WideString& folder)
{
    return WideString::Format(u"The factory Library Pack could not be installed: the disk holding %s is full or cannot "
                              u"be written.",
                              folder.GetConstBuffer());
}

namespace {

// A library that does not exist counts as having nothing to tell. Callers rely on this null check
// before they use the pointer.
bool FactoryPresetsKeptOut(const RCPtr<LZirazoLibrary>& zirazos)
{
    return zirazos && zirazos->GetFactoryInstall().missing > 0;
}

bool FactoryPackKeptOut(const RCPtr<LZirazoPackLibrary>& packs) { return packs && packs->IsFactoryPackMissing(); }

} // namespace

// These conditions must stay in step with the four blocks of TellDamagedLibraries, or a report
// would be announced and not shown, or the reverse.
bool IsALibraryDamaged()
{
    const RCPtr<LZirazoLibrary> zirazos = LibrarianLibraries::GetZirazoLibrary();
    const RCPtr<LZirazoPackLibrary> packs = LibrarianLibraries::GetPackLibrary();
    return (zirazos && !zirazos->GetDamagedCopy().IsEmpty()) || (packs && !packs->GetDamagedCopy().IsEmpty())
           || FactoryPresetsKeptOut(zirazos) || FactoryPackKeptOut(packs);
}

void TellDamagedLibraries(IApplicationServices& services)
{
    if (const RCPtr<LZirazoLibrary> zirazos = LibrarianLibraries::GetZirazoLibrary();
        zirazos && !zirazos->GetDamagedCopy().IsEmpty()) {
        const uint32_t takenBack = zirazos->GetTakenBackCount();
        // The library's count includes the files taken back in, so they are subtracted: 120
        // entries with 5 taken back were 115 read. The figures are those of the moment of the
        // call, so presets added or removed beforehand would distort them.
        const WideString text = DamagedZirazoLibraryText(zirazos->GetCount() - takenBack, takenBack,
                                                         zirazos->GetLeftOutFiles(), zirazos->GetDamagedCopy());
        // The text is built before this, while the library still has the path to give. Forgetting
        // before the box opens keeps the report from coming up again while the box is still
        // waiting.
        zirazos->ForgetDamagedCopy();
        // Only a box that returned an answer marks the copy as seen; kNone leaves it unmarked.
        if (ShowLibrarianMessage(services, text, kDamagedLibraryCaption, Platform::MessageBoxType::kIconError) !=
            Platform::MessageBoxResult::kNone)
            zirazos->MarkDamagedCopySeen();
    }
    if (const RCPtr<LZirazoPackLibrary> packs = LibrarianLibraries::GetPackLibrary();
        packs && !packs->GetDamagedCopy().IsEmpty()) {
        // Nothing is taken back in for packs, so the whole count is reported as read.
        const WideString text = DamagedPackLibraryText(packs->GetCount(), packs->GetDamagedCopy());
        packs->ForgetDamagedCopy();
        if (ShowLibrarianMessage(services, text, kDamagedLibraryCaption, Platform::MessageBoxType::kIconError) !=
            Platform::MessageBoxResult::kNone)
            packs->MarkDamagedCopySeen();
    }
    if (const RCPtr<LZirazoLibrary> zirazos = LibrarianLibraries::GetZirazoLibrary(); FactoryPresetsKeptOut(zirazos)) {
        const WideString text = FactoryInstallText(zirazos->GetFactoryInstall(), services.GetFolder(IApplicationServices::kZirazosFolder));
        // The install record is read into the text first, since this call discards it. Unlike the
        // damage reports, the box's result is not used here, nor for the factory pack below.
        zirazos->ForgetFactoryInstall();
        ShowLibrarianMessage(services, text, kFactoryNotInstalledCaption, Platform::MessageBoxType::kIconError);
    }
    if (const RCPtr<LZirazoPackLibrary> packs = LibrarianLibraries::GetPackLibrary(); FactoryPackKeptOut(packs)) {
        // The pack's message needs only the folder, so forgetting can come before the text is
        // built.
        packs->ForgetFactoryPackMissing();
        ShowLibrarianMessage(services, FactoryPackText(services.GetFolder(IApplicationServices::kDocumentsProductFolder)),
                             kFactoryNotInstalledCaption, Platform::MessageBoxType::kIconError);
    }
}

} // namespace KX
