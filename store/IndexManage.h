#pragma once

#include <boost/shared_ptr.hpp>
#include <set>
#include <string>
#include <utility>

#include "host/Export.h"
#include "store/IndexStorage.h"

namespace se {

/// The catalogue of the data sets in one data directory.
///
/// Names are UTF-8 and ignore letter case. A name that holds a slash, a backslash, NUL, CR or LF is
/// refused. Changes reach the catalogue file only through `save` and `renameAndSave`. Without a
/// data directory every operation fails and touches no file. One thread at a time.
class INDEXDATA_API IndexManage {
public:
    enum Result : int {
        kOk = 0,
        kFailed = -1,
        kAdded = 1,
        kAlreadyThere = 0,
        kRemoved = 1,
        kNotThere = 0,
        kUnknownName = -1,
        kNameTaken = -2,
        kNotMoved = -3,
    };

    /// Sets the data directory (UTF-8) and creates it if it is missing. Reads nothing.
    void init(const std::string& dir);

    /// Adds the names in the catalogue file, and creates the directories that they lack. Returns
    /// how many names are catalogued now, or kFailed if the file cannot be read.
    int load();

    /// Forgets every name, then loads.
    int reLoad();

    /// Replaces the catalogue file whole: kOk, or kFailed with the previous file intact. After a
    /// `load` that failed on a file that may exist, it fails until another reads it or finds none.
    int save();

    /// Catalogues the name and makes sure of its directory; writes no file. Gives a new, unloaded
    /// data set with kAdded or kAlreadyThere, or null with kFailed.
    std::pair<boost::shared_ptr<IndexStorage>, int> createData(const std::string& name);

    /// A new, unloaded data set if the name's directory exists, catalogued or not; else null.
    boost::shared_ptr<IndexStorage> getData(const std::string& name) const;

    /// The catalogued names, in upper case.
    const std::set<std::string>& getDataTable() const { return dataTable; }

    /// Whether the name is catalogued; the disk is not asked.
    bool isDataExist(const std::string& name) const;

    /// Drops the name, then removes its files and, if it is then empty, its directory. kRemoved
    /// even if files remain; kNotThere if the name was not catalogued.
    int removeData(const std::string& name);

    /// Drops the name and leaves its files: kRemoved or kNotThere.
    int forgetData(const std::string& name);

    /// Moves a data set, replacing any files of an uncatalogued `to`, and writes the new name into
    /// its "config" if that parses. kOk, also if the names differ only in case; otherwise
    /// kUnknownName, kNameTaken or kNotMoved, with everything as it was.
    ///
    /// A process killed before `save` may leave the data set whole under `to`, uncatalogued. So one
    /// without a value file is never moved onto a directory that holds both files: kNotMoved.
    int renameData(const std::string& from, const std::string& to);

    /// `renameData` and `save` in one, during which the catalogue file always lists the name that
    /// holds the data set. True if both succeed. Writes nothing for an unknown or a taken name.
    bool renameAndSave(const std::string& from, const std::string& to);

private:
    int rename(const std::string& from, const std::string& to, bool keepListed);
    std::string directoryOf(const std::string& upperName) const;

    std::string dataDir;
    std::string generalFile = "__General__.kavo";
    std::set<std::string> dataTable;
    bool fileUnread = false;  // The catalogue file may hold names that never reached `dataTable`.
};

}  // namespace se
