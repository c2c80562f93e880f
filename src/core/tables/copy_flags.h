// Per editor: which of its grids a row was copied in since the editor was last shown.
#pragma once

#include <vector>

namespace trelmar {

class CopyFlags
{
public:
    explicit CopyFlags(int grids = 1);

    // At every showing of the editor.
    void clear();
    // A copy in one grid makes a paste possible there only: the clipboard holds that grid's row.
    void copied_in(int grid);
    bool copied(int grid) const;

private:
    std::vector<bool> m_flags;
};

} // namespace trelmar
