/*
 * Answers every extraction question without a window: a password or part location is refused with
 * std::nullopt and a disk is not waited for. Overwrites are accepted for all files, failing
 * entries are skipped and folders are made. Each refused or failed case adds one line to the
 * notes.
 */
#include "unasked_prompts.h"

namespace corvalen::sfx {

// An empty entry name means the question concerns the whole archive rather than one entry.
std::optional<std::string> UnaskedPrompts::password(const std::string& entryName) {
    m_notes.push_back(entryName.empty()
                          ? "The archive is enciphered and nobody can give its password."
                          : "The entry " + entryName + " is encrypted and nobody can give its password.");
    return std::nullopt;
}

std::optional<std::string> UnaskedPrompts::partLocation(int part, const std::string&) {
    m_notes.push_back("Part " + std::to_string(part) + " of the archive was not found.");
    return std::nullopt;
}

bool UnaskedPrompts::insertDisk(int part, char) {
    m_notes.push_back("Part " + std::to_string(part) + " of the archive was not found.");
    return false;
}

OverwriteAnswer UnaskedPrompts::confirmOverwrite(const std::string&) {
    return OverwriteAnswer::YesToAll;
}

ErrorAnswer UnaskedPrompts::extractionError(const std::string& path) {
    m_notes.push_back("Not written (a name leaving the destination, or a damaged entry): " + path);
    return ErrorAnswer::Skip;
}

bool UnaskedPrompts::createFolder(const std::string&) {
    return true;
}

void UnaskedPrompts::folderCreationError(const std::string& path) {
    m_notes.push_back("The folder " + path + " cannot be made.");
}

void UnaskedPrompts::archiveError(const std::string& message) {
    m_notes.push_back(message);
}

} // namespace corvalen::sfx
