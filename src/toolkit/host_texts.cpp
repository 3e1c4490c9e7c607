#include "toolkit/host_texts.h"

#include <utility>

namespace vx {
namespace {

// data/catalogue/host_texts.txt in CP437.
constexpr std::pair<HostText, const char*> kTexts[] = {
    {HostText::OutputFileCannotOpen, "Impossible d'ouvrir le fichier de sortie %s."},
    {HostText::DriveNotMapped,
     "Le lecteur de %s n'existe pas : sa lettre n'est pas d\x82"
     "finie dans VELKORIX_DRIVES."},
    {HostText::InterpreterCannotStart, "Impossible de lancer l'interpr\x82teur de commandes %s."},
    {HostText::ReasonFileNotFound, "Fichier introuvable."},
    {HostText::ReasonPathNotFound, "Chemin introuvable."},
    {HostText::ReasonAccessDenied, "Acc\x8As refus\x82."},
    {HostText::ReasonNoMemory, "M\x82moire insuffisante."},
    {HostText::ReasonNotAProgram,
     "Ce n'est pas un programme ex\x82"
     "cutable."},
    {HostText::ReasonDiskFull, "Le disque est plein."},
    {HostText::ReasonNoReader, "Aucun programme ne lit ce tube."},
    {HostText::ReasonNamesTaken,
     "Chaque nom libre est pris par un lien, un fichier d'un autre utilisateur ou un "
     "autre menu en cours."},
    {HostText::ReasonOtherError, "Erreur syst\x8Ame (code DOS %d)."},
};

}  // namespace

std::string HostTextString(HostText id) {
    for (const auto& [key, text] : kTexts)
        if (key == id) return text;
    return {};
}

}  // namespace vx
