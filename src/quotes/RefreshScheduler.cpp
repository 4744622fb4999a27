// SPDX-License-Identifier: GPL-3.0-or-later
#include "quotes/RefreshScheduler.h"

#include <algorithm>

void TRefreshScheduler::Begin(int Warrants, int Connections) {
    m_states.assign(size_t(RequestsPerWarrant) * size_t(std::max(Warrants, 0)), TState::Waiting);
    m_connections = std::max(Connections, 1);
    m_nextToSend = m_nextToReceive = m_nextToCommit = m_underWay = 0;
    m_end = int(m_states.size());
}

std::optional<int> TRefreshScheduler::NextToSend() const {
    if (m_underWay >= m_connections || m_nextToSend >= m_end)
        return std::nullopt;
    return m_nextToSend;
}

void TRefreshScheduler::SentUnderWay(int k) {
    m_states[size_t(k)] = TState::UnderWay;
    ++m_underWay;
    m_nextToSend = k + 1;
}

void TRefreshScheduler::Passed(int k) {
    m_states[size_t(k)] = TState::Done;
    m_nextToSend = k + 1;
}

void TRefreshScheduler::PassRestOfWarrant(int k) {
    const int next = (k / RequestsPerWarrant + 1) * RequestsPerWarrant;
    for (int rest = k + 1; rest < next; ++rest)
        m_states[size_t(rest)] = TState::Done;
    m_nextToSend = std::max(m_nextToSend, next);
}

void TRefreshScheduler::Ended(int k) {
    if (m_states[size_t(k)] != TState::UnderWay)
        return;
    m_states[size_t(k)] = TState::Done;
    --m_underWay;
}

std::optional<int> TRefreshScheduler::NextToReceive() const {
    if (m_nextToReceive >= m_nextToSend || m_nextToReceive >= m_end ||
        m_states[size_t(m_nextToReceive)] != TState::Done)
        return std::nullopt;
    return m_nextToReceive;
}

void TRefreshScheduler::Received() {
    ++m_nextToReceive;
}

void TRefreshScheduler::EndBefore(int Warrant) {
    m_end = std::min(m_end, RequestsPerWarrant * Warrant);
    m_nextToReceive = std::min(m_nextToReceive, m_end);
}

void TRefreshScheduler::ForgetUnreceived() {
    for (int k = m_nextToReceive; k < m_nextToSend; ++k)
        m_states[size_t(k)] = TState::Waiting;
    m_nextToSend = m_nextToReceive;
    m_underWay = 0;
}
