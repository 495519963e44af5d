#pragma once
// The ordered topic list of one bank. Titles are keys compared without
// regard to letter case; the topic at position n has Codice n.

#include <string_view>
#include <unordered_map>
#include <vector>

#include "bank/quesito.h"

class cArgomenti {
public:
    // Topic at a 1-based position or with a title; missing throws
    // std::out_of_range.
    const ArgomentoPtr& Item(int nIndex) const;
    const ArgomentoPtr& Item(std::string_view sTitolo) const;

    // As Item, but a missing topic yields nullptr.
    ArgomentoPtr SafeItem(int nIndex) const;
    ArgomentoPtr SafeItem(std::string_view sTitolo) const;

    int Count() const { return static_cast<int>(m_items.size()); }

    // The topic with that title, created at the end when there is none.
    ArgomentoPtr Add(std::string_view sDescrizione);

    void Clear();

    auto begin() const { return m_items.begin(); }
    auto end() const { return m_items.end(); }

private:
    std::vector<ArgomentoPtr> m_items;
    std::unordered_map<std::string, std::size_t> m_byKey; // lower-case title -> index
};
