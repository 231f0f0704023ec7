// A file or folder path split into its parts. Paths that come out of files
// and paths built by the converters may use "\" or "/"; both are accepted as
// separators and every part comes out with the native separator.
//
// On POSIX there are no drive letters: Drive() is always empty and a text
// such as "C:" is an ordinary name.
#pragma once

#include <string>
#include <string_view>

namespace outside {

class CPath {
 public:
  CPath() = default;

  // `folder_if_directory`: when the text ends with a separator or names an
  // existing directory, the whole text is the folder: Path() holds all of it
  // and FileName() and Ext() are empty.
  // `make_absolute`: a relative text is taken relative to the current
  // directory, so PathName() is a full path.
  // Repeated separators and "." parts are dropped; ".." parts are kept as
  // they are (they may pass through symbolic links).
  explicit CPath(std::string_view path, bool folder_if_directory = false,
                 bool make_absolute = false);

  // A path the user typed (a command-line argument) is a native path: on
  // POSIX "\" is an ordinary character of a name ("my\drive.par" is one file
  // in the current folder), so only "/" separates. Otherwise as the
  // constructor.
  static CPath Native(std::string_view path, bool folder_if_directory = false,
                      bool make_absolute = false);

  // Drive letter and colon ("C:") on Windows; empty on POSIX.
  const std::string& Drive() const { return m_strDrive; }
  // Folder part with its trailing separator, and with a leading one when the
  // path is absolute: "/a/b/" for "/a/b/c.par", "a/" for "a/c.par", "" for
  // "c.par".
  const std::string& Path() const { return m_strPath; }
  // Name with extension: "c.par".
  const std::string& FileName() const { return m_strFileName; }
  // Extension with its dot: ".par"; "" when the name has none. A name that
  // only starts with a dot (".profile") has no extension.
  const std::string& Ext() const { return m_strExt; }
  // The whole path.
  const std::string& PathName() const { return m_strPathName; }
  // Drive() followed by Path().
  std::string DrivePath() const { return m_strDrive + m_strPath; }

  // This path relative to the folder `base` ("\" and "/" accepted): for
  // "/tools/Catalog/sub/a.ztt" and base "/tools/Catalog/" it is "sub/a.ztt".
  // A path outside `base` climbs out with ".." parts ("../x/a.ztt"). When
  // one of the two is relative, both are taken from the current directory.
  // The path itself (PathName()) when no relative form exists.
  std::string BasedPath(std::string_view base) const;

 private:
  CPath(std::string_view path, bool folder_if_directory, bool make_absolute, bool both_separators);

  std::string m_strDrive;
  std::string m_strPath;
  std::string m_strFileName;
  std::string m_strExt;
  std::string m_strPathName;
};

}  // namespace outside
