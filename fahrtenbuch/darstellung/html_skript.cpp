/*
 * Holds the browser code that turns the embedded trip data into a sortable, searchable table with
 * 100 rows per page. For each data element it finds, it parses the meta object and the separate
 * rows, joins them as daten.fahrten and builds a Liste, which hides the static table. Control then
 * runs from filtern through ordnen to zeigen: the search leaves row indexes in auswahl, ordnen
 * sorts them into reihe, and zeigen draws one page. A click on a heading enters at ordnen and
 * paging enters at zeigen, so both keep the current search. Search and sorting go back to the
 * first page.
 */
#include "fahrtenbuch/darstellung/html_skript.h"

namespace fuhrlog {

namespace {

// Nur textContent und createElement, nie innerHTML: ein Name aus dem Fahrtenbuch bleibt Text.
// Die Zahlen schreibt es wie zahlen.cpp, damit beide Tabellen gleich aussehen.
constexpr std::string_view kSkript = R"js(
"use strict";
(function () {
  var SEITE = 100;
  function zwei(n) { return (n < 10 ? "0" : "") + n; }
  function zahl(w, stellen) {
    var t = Math.abs(w).toFixed(stellen), p = t.indexOf(".");
    var vorn = (p < 0 ? t : t.slice(0, p)).replace(/\B(?=(\d{3})+(?!\d))/g, ".");
    return (w < 0 && /[1-9]/.test(t) ? "-" : "") + vorn + (p < 0 ? "" : "," + t.slice(p + 1));
  }
  function betrag(c, einheit) {
    var a = Math.abs(c), t = c % 100 === 0 ? zahl(c / 100, 0)
      : (c < 0 ? "-" : "") + zahl(Math.floor(a / 100), 0) + "," + zwei(a % 100);
    return einheit ? t + " " + einheit : t;
  }
  function dauer(m) {
    var a = Math.abs(m);
    return (m < 0 ? "-" : "") + zahl(Math.floor(a / 60), 0) + " h " + zwei(a % 60) + " min";
  }
  function zeit(t) {
    if (typeof t === "string") return t;
    var d = new Date(t * 60000), j = String(d.getUTCFullYear());
    while (j.length < 4) j = "0" + j;
    return zwei(d.getUTCDate()) + "." + zwei(d.getUTCMonth() + 1) + "." + j + " " +
      zwei(d.getUTCHours()) + ":" + zwei(d.getUTCMinutes());
  }
  function element(name, text, klasse) {
    var e = document.createElement(name);
    if (text !== undefined) e.textContent = text;
    if (klasse) e.className = klasse;
    return e;
  }

  // Meilen und Pfund wie einheiten.cpp: derselbe Teiler, dieselbe Rundung wie die Tabelle.
  var EINHEITEN = {
    metrisch: { masse: function (kg) { return zahl(kg, 0) + " kg"; },
      strecke: function (km) { return zahl(km, 1) + " km"; } },
    meilen: { masse: function (kg) { return zahl(kg / 0.45359237, 0) + " lb"; },
      strecke: function (km) { return zahl(km / 1.609344, 1) + " mi"; } } };

  function Liste(daten, statisch, einheiten) {
    var f = daten.fahrten, namen = daten.namen, n = f.length, self = this;
    // Rang jedes Namens in deutscher Ordnung: Sortieren nach Namen wird Sortieren nach Zahlen.
    var rang = new Float64Array(namen.length), ordnung = namen.map(function (_, i) { return i; });
    var vergleich = new Intl.Collator("de").compare;
    ordnung.sort(function (a, b) { return vergleich(namen[a], namen[b]); });
    ordnung.forEach(function (name, r) { rang[name] = r; });
    var spalten = [
      { titel: "Angenommen", ab: true, wert: function (i) { return i; } },
      { titel: "Von \u2192 Nach", wert: function (i) {
          return f[i][1] === null ? null : rang[f[i][1]] * namen.length + rang[f[i][2]]; } },
      { titel: "Ladung", wert: function (i) { return f[i][3] === null ? null : rang[f[i][3]]; } },
      { titel: "Masse", ab: true, feld: 4 }, { titel: "Strecke", ab: true, feld: 5 },
      { titel: "Fahrzeit", ab: true, feld: 6 }, { titel: "Erl\u00f6s", ab: true, feld: 7 },
      { titel: "Schaden", ab: true, feld: 8 },
      { titel: "Ergebnis", wert: function (i) { return f[i][9]; } }];
    var sortiert = 0, ab = true, seite = 0, auswahl = null, suchtexte = null;

    var kopf = element("div", undefined, "suche");
    var suche = element("input");
    suche.type = "search";
    suche.placeholder = "Suchen: Ort, Ladung, Datum, Ergebnis";
    suche.setAttribute("aria-label", "Fahrten durchsuchen");
    var stand = element("span", "", "klein");
    kopf.append(suche, stand);
    var tabelle = element("table", undefined, "fahrten liste"), koerper = element("tbody");
    var zeile = element("tr"), knoepfe = [];
    spalten.forEach(function (s, k) {
      var th = element("th"), knopf = element("button", s.titel);
      knopf.type = "button";
      knopf.addEventListener("click", function () { self.sortieren(k); });
      th.append(knopf);
      zeile.append(th);
      knoepfe.push(knopf);
    });
    var thead = element("thead");
    thead.append(zeile);
    tabelle.append(thead, koerper);
    var rollen = element("div", undefined, "rollen");
    rollen.append(tabelle);
    var blaettern = element("div", undefined, "blaettern");
    var zurueck = element("button", "\u00ab Zur\u00fcck"), weiter = element("button", "Weiter \u00bb");
    var seitenText = element("span", "", "klein");
    zurueck.type = weiter.type = "button";
    zurueck.addEventListener("click", function () { self.blaettern(-1); });
    weiter.addEventListener("click", function () { self.blaettern(1); });
    blaettern.append(zurueck, seitenText, weiter);
    statisch.before(kopf, rollen, blaettern);
    statisch.hidden = true;

    function suchtext(i) {
      var r = f[i];
      return (zeit(r[0]) + " " + daten.ergebnisse[r[9] & 3] + (r[9] & 4 ? " ohne auftrag" : ""))
        .toLowerCase();
    }
    function passt(woerter) {
      var treffer = woerter.map(function (w) {
        return namen.map(function (name) { return name.toLowerCase().indexOf(w) >= 0; });
      });
      var liste = [];
      for (var i = 0; i < n; ++i) {
        var r = f[i], alle = true;
        for (var k = 0; k < woerter.length && alle; ++k) {
          var t = treffer[k];
          alle = (r[1] !== null && (t[r[1]] || t[r[2]] || t[r[3]])) ||
            (suchtexte[i] || (suchtexte[i] = suchtext(i))).indexOf(woerter[k]) >= 0;
        }
        if (alle) liste.push(i);
      }
      return liste;
    }
    this.filtern = function () {
      var woerter = suche.value.toLowerCase().split(/\s+/).filter(Boolean);
      if (woerter.length && !suchtexte) suchtexte = new Array(n);
      auswahl = woerter.length ? passt(woerter) : null;
      seite = 0;
      this.ordnen();
    };
    this.ordnen = function () {
      var s = spalten[sortiert], liste = auswahl ? auswahl.slice() : null;
      var wert = s.wert || function (i) { return f[i][s.feld]; };
      if (!liste) {
        liste = new Array(n);
        for (var i = 0; i < n; ++i) liste[i] = i;
      }
      if (sortiert !== 0) {
        var schluessel = new Float64Array(n);
        liste.forEach(function (i) { var w = wert(i); schluessel[i] = w === null ? NaN : w; });
        liste.sort(function (a, b) {
          var x = schluessel[a], y = schluessel[b];
          if (x !== x || y !== y) return x !== x ? (y !== y ? b - a : 1) : -1;
          return x === y ? b - a : (ab ? y - x : x - y);
        });
      } else if (ab) {
        liste.reverse();
      }
      this.reihe = liste;
      knoepfe.forEach(function (k, j) {
        k.textContent = spalten[j].titel + (j === sortiert ? (ab ? " \u25bc" : " \u25b2") : "");
        k.parentNode.setAttribute("aria-sort",
          j === sortiert ? (ab ? "descending" : "ascending") : "none");
      });
      this.zeigen();
    };
    this.sortieren = function (k) {
      ab = k === sortiert ? !ab : !!spalten[k].ab;
      sortiert = k;
      seite = 0;
      this.ordnen();
    };
    this.blaettern = function (schritt) {
      seite += schritt;
      this.zeigen();
    };
    function zelle(tr, text, klasse) { tr.append(element("td", text, klasse)); }
    this.zeigen = function () {
      var reihe = this.reihe, seiten = Math.max(1, Math.ceil(reihe.length / SEITE));
      seite = Math.min(Math.max(seite, 0), seiten - 1);
      var teil = document.createDocumentFragment();
      reihe.slice(seite * SEITE, seite * SEITE + SEITE).forEach(function (i) {
        var r = f[i], tr = element("tr"), ohne = r[1] === null, e = r[9] & 3;
        zelle(tr, zeit(r[0]));
        zelle(tr, ohne ? "\u2013" : namen[r[1]] + " \u2192 " + namen[r[2]]);
        zelle(tr, ohne ? "\u2013" : namen[r[3]]);
        zelle(tr, r[4] === null ? "\u2013" : einheiten.masse(r[4]));
        zelle(tr, r[5] === null ? "\u2013" : einheiten.strecke(r[5]));
        zelle(tr, r[6] === null ? "\u2013" : dauer(r[6]));
        zelle(tr, r[7] === null ? "\u2013" : betrag(r[7], daten.waehrung));
        zelle(tr, r[8] === null ? "\u2013" : zahl(r[8], 1) + " %");
        zelle(tr, daten.ergebnisse[e] + (r[9] & 4 ? " (ohne Auftrag)" : ""),
          e === 0 ? "abgeliefert" : e === 1 ? "abgebrochen" : "offen");
        teil.append(tr);
      });
      koerper.replaceChildren(teil);
      stand.textContent = auswahl ? zahl(reihe.length, 0) + " von " + zahl(n, 0) + " Fahrten"
        : zahl(n, 0) + (n === 1 ? " Fahrt" : " Fahrten");
      seitenText.textContent = "Seite " + zahl(seite + 1, 0) + " von " + zahl(seiten, 0);
      zurueck.disabled = seite === 0;
      weiter.disabled = seite >= seiten - 1;
    };
    var warten = 0;
    suche.addEventListener("input", function () {
      clearTimeout(warten);
      warten = setTimeout(function () { self.filtern(); }, 150);
    });
    this.ordnen();
  }

  document.querySelectorAll("script[data-fahrten]").forEach(function (block) {
    var statisch = document.getElementById(block.getAttribute("data-fahrten"));
    var einheiten = EINHEITEN[block.getAttribute("data-einheiten") || "metrisch"];
    var zeilen = document.getElementById(block.getAttribute("data-zeilen"));
    if (!statisch || !zeilen) return;
    var daten = JSON.parse(block.textContent);
    daten.fahrten = JSON.parse(zeilen.textContent);
    new Liste(daten, statisch, einheiten);
  });
  document.documentElement.setAttribute("data-skript", "bereit");
})();
)js";

}  // namespace

// The script reads each row by position, so it depends on the field order that FahrtenDaten
// writes: time at 0, name numbers at 1 to 3, values at 4 to 8, result at 9. A result of 5 gives 5
// & 3 = 1, abgebrochen, and 5 & 4 marks it as without Auftrag. Times are already local minutes,
// hence the getUTC calls: 1500 shows as 02.01.1970 01:00, and local getters would shift it a
// second time. A null at position 1 stands for a trip without Auftrag, and the names at 2 and 3
// are then not looked up.
std::string_view fahrtenSkript() {
    return kSkript;
}

}  // namespace fuhrlog
