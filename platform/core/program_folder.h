#pragma once
#include <string>

// Where the program reads its word list and saves designs (the program
// folder), and where it reads its help document.
//
// Run from a folder that holds the data and can be written (the build folder,
// a portable copy), that folder is both. Installed, the executable's folder
// (/usr/bin) is neither: the shipped data lie in a shared folder beside it
// (../share/quillmere), which no user can write, so each user gets a program
// folder of their own, $XDG_DATA_HOME/quillmere (~/.local/share/quillmere by
// default). It is made on the first start and given copies of the shipped
// word list and test design; a file the user already has there is never
// replaced. The help document is then read from the shared folder.
struct ProgramFolders
{
    std::string programFolder; // no trailing '/'
    std::string helpFolder;    // where readme.rtf lies; no trailing '/'
};

// The files copied into a new per-user folder.
inline constexpr const char *kUserFiles[] = {"wordlist.txt", "wordlist.sentences.txt", "wind mill.fgr"};

// The per-user data home: $XDG_DATA_HOME when it is an absolute path, else
// $HOME/.local/share; "" when neither is known.
std::string dataHome(const char *xdgDataHome, const char *home);

// Applies the rule above. exeFolder is the executable's folder, sharedData
// the shipped data folder relative to it (or absolute), dataHomeFolder what
// dataHome() gave. When the per-user folder cannot be made, the shipped data
// folder serves as the program folder: the word list can still be read,
// though designs cannot be saved there.
ProgramFolders chooseProgramFolders(const std::string &exeFolder, const std::string &sharedData,
                                    const std::string &dataHomeFolder);
