// Content paths: every file that content names (a scene in the build list, a template, an
// animator, a skin catalogue, a sprite, a sound) is read from inside its folder. The name is
// joined to the folder, put in normal form and, with symbolic links followed, must still lie
// inside it; "../../etc/passwd", "/etc/passwd" or a link out of the tree are refused.
#pragma once

#include <string>

namespace eng {

class LinkContext;

// The file `entry` (relative, '/' between folders) names in `folder`, in normal form; empty
// with `why` set when it is not a file inside the folder.
std::string ContentPathIn(const std::string& folder, const std::string& entry, std::string& why);

// The same; a refused entry throws a ContentError "CONTENT: <file>: <field> '<entry>' ..."
// naming the file that holds the entry and the field it is in.
std::string RequireContentPath(const std::string& folder, const std::string& entry, const std::string& file,
                               const std::string& field);

// A check for a text field that names a file in the content folder (TypeBuilder::Field with a
// check): an empty text names none; one that leads outside fails naming file, object, field.
void CheckContentFile(const std::string& entry, const LinkContext& c);

}  // namespace eng
