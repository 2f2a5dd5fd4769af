/*
 * Draws a bar chart as an SVG string with a rounded value axis. balkenDiagramm takes the extremes
 * of the bars, lets teilstriche widen them to round tick values, and uses the outer ticks as the
 * scale for grid lines and bars alike. Texts supplied by the caller are escaped before they enter
 * the markup.
 */
#include "fahrtenbuch/darstellung/diagramm.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "fahrtenbuch/darstellung/html.h"
#include "fahrtenbuch/darstellung/zahlen.h"

namespace fuhrlog {

namespace {

// Multiplies by ten until the step is whole within a tolerance, at most six times: 250 needs 0
// places, 2.5 needs 1 and 0.25 needs 2.
int nachkommastellen(double schritt) {
    int stellen = 0;
    double skaliert = schritt;
    while (stellen < 6 &&
           std::fabs(skaliert - std::round(skaliert)) > 1e-9 * std::max(1.0, skaliert)) {
        skaliert *= 10;
        ++stellen;
    }
    return stellen;
}

}  // namespace

std::vector<double> teilstriche(double tief, double hoch) {
    tief = std::min(tief, 0.0);
    hoch = std::max(hoch, 0.0);
    // If all values are zero the range would be empty and log10 would get 0, so the axis runs to
    // 1.
    if (!(hoch > tief)) hoch = tief + 1;
    // Aims at about four intervals. For 0 to 870, roh is 217.5 and potenz 100; the factors 1 and 2
    // are too small, 2.5 gives a step of 250 and ticks from 0 to 1000.
    const double roh = (hoch - tief) / 4;
    const double potenz = std::pow(10.0, std::floor(std::log10(roh)));
    double schritt = 10 * potenz;
    for (const double faktor : {1.0, 2.0, 2.5, 5.0}) {
        if (faktor * potenz >= roh * (1 - 1e-9)) {
            schritt = faktor * potenz;
            break;
        }
    }
    std::vector<double> striche;
    // The small tolerance stops a rounding error in the quotient from adding an extra tick at
    // either end.
    const double unten = std::floor(tief / schritt + 1e-9);
    const double oben = std::ceil(hoch / schritt - 1e-9);
    for (double i = unten; i <= oben; ++i) striche.push_back(i * schritt);
    return striche;
}

std::string balkenDiagramm(std::string_view titel, const std::vector<Balken>& balken,
                           std::string_view einheit) {
    if (balken.empty()) return {};
    constexpr double breite = 900, hoehe = 240, links = 110, rechts = 10, oben = 12, unten = 34;
    const double flaecheB = breite - links - rechts;
    const double flaecheH = hoehe - oben - unten;
    double hoch = 0, tief = 0;
    for (const Balken& b : balken) {
        hoch = std::max(hoch, b.wert);
        tief = std::min(tief, b.wert);
    }
    const std::vector<double> striche = teilstriche(tief, hoch);
    // The outer ticks enclose zero and every bar and always differ, so y never divides by zero.
    hoch = striche.back();
    tief = striche.front();
    const auto y = [&](double wert) { return oben + (hoch - wert) / (hoch - tief) * flaecheH; };
    std::string svg = fmt::format(
        "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 {} {}\" role=\"img\" "
        "aria-label=\"{}\" font-size=\"12\" font-family=\"DejaVu Sans,Arial,sans-serif\">\n",
        breite, hoehe, htmlMaskieren(titel));
    const int stellen = nachkommastellen(striche.size() > 1 ? striche[1] - striche[0] : 1);
    for (const double strich : striche) {
        std::string beschriftung = kommazahlDeutsch(strich, stellen);
        if (!einheit.empty()) beschriftung.append(" ").append(einheit);
        svg += fmt::format(
            "<line x1=\"{0}\" x2=\"{1}\" y1=\"{2:.1f}\" y2=\"{2:.1f}\" stroke=\"{3}\"/>"
            "<text x=\"{4}\" y=\"{5:.1f}\" text-anchor=\"end\" fill=\"#5a6673\">{6}</text>\n",
            links, breite - rechts, y(strich), std::fabs(strich) < 1e-12 ? "#8a96a3" : "#e3e7eb",
            links - 6, y(strich) + 4, htmlMaskieren(beschriftung));
    }
    const double schritt = flaecheB / static_cast<double>(balken.size());
    // Rounding up keeps the names to at most twelve: 31 bars give 3, so every third bar is
    // labelled, eleven in total.
    const std::size_t jedeWievielte = (balken.size() + 11) / 12;
    for (std::size_t i = 0; i < balken.size(); ++i) {
        const Balken& b = balken[i];
        const double x = links + schritt * static_cast<double>(i);
        // A bar spans from its value to the zero line, so negative ones hang below it. SVG y grows
        // downwards, hence y2 is not less than y1; the minimum height of 0.5 keeps a zero value
        // visible.
        const double y1 = y(std::max(b.wert, 0.0));
        const double y2 = y(std::min(b.wert, 0.0));
        svg += fmt::format(
            "<rect x=\"{:.1f}\" y=\"{:.1f}\" width=\"{:.1f}\" height=\"{:.1f}\" fill=\"{}\">"
            "<title>{}: {}</title></rect>\n",
            x + schritt * 0.15, y1, schritt * 0.7, std::max(y2 - y1, 0.5),
            b.wert < 0 ? "#c0523f" : "#2f6fb0", htmlMaskieren(b.name), htmlMaskieren(b.wertText));
        if (i % jedeWievielte == 0) {
            svg += fmt::format(
                "<text x=\"{:.1f}\" y=\"{}\" text-anchor=\"middle\" fill=\"#1d2630\">{}</text>\n",
                x + schritt / 2, hoehe - unten + 18, htmlMaskieren(b.name));
        }
    }
    svg += "</svg>\n";
    return svg;
}

}  // namespace fuhrlog
