#pragma once
// The folder tree of assembly m-files under the installation directory
// (VAZEDIRIZ2/matlab/input/assembly), from which the assembly menus are
// built and whose m-files alone the editor runs to rebuild an assembly.

#include <string>

namespace geomod {

// The assembly folder, or the empty text when VAZEDIRIZ2 is missing or
// empty.
std::string AssemblyRoot();

// True for a MATLAB function name: a letter, then letters, digits and
// underscores, at most 63 characters in all.
bool IsValidAssemblyName(const std::string& name);

// True when name is a valid function name and name.m or name.p lies in a
// folder of the tree that the menus offer (not under a folder called
// "protected"); every real folder is looked at once, so links that loop
// end.
bool IsAssemblyFile(const std::string& name);

}  // namespace geomod
