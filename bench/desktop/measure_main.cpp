// tarvex_measure: the game with the benchmarks' heap allocation counter and the window's frame
// measurement, for bench/desktop/measure.sh; never installed.
#include "app/app_main.h"
#include "bench/desktop/window_measurement.h"

int main(int argc, char** argv) {
    bench::WindowMeasurement measurement;
    return AppMain(argc, argv, &measurement);
}
