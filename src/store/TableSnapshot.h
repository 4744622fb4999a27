// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "store/uXMLControl.h"

// The store's table (its records, Count and the current index) as it was before a store
// operation, put back when this goes unless the operation was written (Keep): a change that did
// not reach the list file must not stay in the table, or a later write of the whole list would
// put it there, and a retry would apply it twice. An exception that leaves the operation puts the
// table back as well.
class TTableSnapshot final {
public:
    explicit TTableSnapshot(TLocalSetInfo &Store)
        : m_store(Store), m_stocks(Store.Stocks), m_count(Store.Count),
          m_currentIndex(Store.CurrentIndex) {}
    ~TTableSnapshot() {
        if (m_kept)
            return;
        m_store.Stocks = m_stocks;
        m_store.Count = m_count;
        m_store.CurrentIndex = m_currentIndex;
    }

    TTableSnapshot(const TTableSnapshot &) = delete;
    TTableSnapshot &operator=(const TTableSnapshot &) = delete;

    // The operation was written: the table stays as it is now.
    void Keep() { m_kept = true; }

private:
    TLocalSetInfo &m_store;
    const TStockTable m_stocks;
    const int m_count;
    const int m_currentIndex;
    bool m_kept = false;
};
