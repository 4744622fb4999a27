// SPDX-License-Identifier: GPL-3.0-or-later
// The chart module: Qt Charts' views of the value chart and the smile, as the two C functions
// that ChartView.cpp loads.
#include "charts/ChartModuleApi.h"
#include "charts/module/PnlChartView.h"
#include "charts/module/SmileChartView.h"
#include "charts/module/ValueChartView.h"

#include <type_traits>

extern "C" {

__attribute__((visibility("default"))) QWidget *velmora_new_value_chart(const TValueChart &chart) {
    return NewValueChartWidget(chart);
}

__attribute__((visibility("default"))) QWidget *velmora_new_smile_chart(const TSmileChart &chart) {
    return NewSmileChartWidget(chart);
}

__attribute__((visibility("default"))) QWidget *velmora_new_pnl_chart(const TPnlChart &chart) {
    return NewPnlChartWidget(chart);
}

} // extern "C"

// The loader calls them through these types.
static_assert(std::is_same_v<decltype(&velmora_new_value_chart), TNewValueChartView>);
static_assert(std::is_same_v<decltype(&velmora_new_smile_chart), TNewSmileChartView>);
static_assert(std::is_same_v<decltype(&velmora_new_pnl_chart), TNewPnlChartView>);
