# The test window as a screen reader reads it, through AT-SPI: starts a test
# with the set-up screen's button, checks that every shown answer is a push
# button whose first action is "Press", presses one and checks that the
# feedback alert comes and the next question follows. Run by prova-atspi.
import sys
import time

import pyatspi


def trova_app(nome, attesa=20):
    fine = time.time() + attesa
    while time.time() < fine:
        for app in pyatspi.Registry.getDesktop(0):
            if app is not None and app.name and nome.lower() in app.name.lower():
                return app
        time.sleep(0.3)
    return None


def cammina(nodo, prof=0):
    if nodo is None or prof > 40:
        return
    yield nodo
    try:
        n = nodo.childCount
    except Exception:
        return
    for i in range(n):
        try:
            figlio = nodo.getChildAtIndex(i)
        except Exception:
            continue
        yield from cammina(figlio, prof + 1)


def cerca(app, cond, attesa=15):
    fine = time.time() + attesa
    while time.time() < fine:
        trovati = [n for n in cammina(app) if cond(n)]
        if trovati:
            return trovati
        time.sleep(0.3)
    return []


def azioni(n):
    try:
        a = n.queryAction()
    except NotImplementedError:
        return []
    return [a.getName(i) for i in range(a.nActions)]


def pulsante(n, inizio):
    return n.getRoleName() == "push button" and (n.name or "").startswith(inizio)


def visibile(n):
    return n.getState().contains(pyatspi.STATE_SHOWING)


def fallisce(motivo):
    print("ERRORE:", motivo)
    sys.exit(1)


app = trova_app("Quorvia")
if app is None:
    fallisce("il trainer non compare sul bus di accessibilità")
inizia = cerca(app, lambda n: pulsante(n, "> INIZIA NUOVO TEST"))
if not inizia:
    fallisce("pulsante \"> INIZIA NUOVO TEST <\" non trovato")
inizia[0].queryAction().doAction(0)

risposte = [r for r in cerca(app, lambda n: pulsante(n, "Risposta ")) if visibile(r)]
if len(risposte) < 3:
    fallisce("risposte non offerte come pulsanti: %d trovate" % len(risposte))
for r in risposte:
    print("%s | %s | azioni %s | focus %s" % (r.getRoleName(), r.name, azioni(r),
          r.getState().contains(pyatspi.STATE_FOCUSABLE)))
    if azioni(r)[:1] != ["Press"]:
        fallisce("la prima azione di \"%s\" non è Press" % r.name)
for nome in ("Registra sessione", "Rispondi dopo", "Mostra la risposta corretta", "Clicca qui"):
    b = cerca(app, lambda n, nome=nome: pulsante(n, nome), 3)
    if not b or azioni(b[0])[:1] != ["Press"] or \
            not b[0].getState().contains(pyatspi.STATE_FOCUSABLE):
        fallisce("pulsante laterale \"%s\" senza azione o fuoco" % nome)
    print("%s | %s | azioni %s" % (b[0].getRoleName(), b[0].name, azioni(b[0])))

prima = cerca(app, lambda n: (n.name or "").startswith("Quesito n.1 "))
if not prima:
    fallisce("quesito n.1 non trovato")
print("premo:", risposte[1].name)
risposte[1].queryAction().doAction(0)
esito = cerca(app, lambda n: n.name == "Esito risposta", 10)
if not esito:
    fallisce("nessun esito dopo la pressione")
print("esito:", esito[0].getRoleName(), "|", esito[0].description)
ok = cerca(app, lambda n: pulsante(n, "OK"), 5)
if ok:
    ok[0].queryAction().doAction(0)
dopo = cerca(app, lambda n: (n.name or "").startswith("Quesito n.2 "), 10)
if not dopo:
    fallisce("dopo la risposta il test non è passato al quesito 2")
print("poi:", dopo[0].name[:70])
print("OK")
