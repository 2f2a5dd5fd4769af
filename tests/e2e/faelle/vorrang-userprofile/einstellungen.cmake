# USERPROFILE und HOME gesetzt, auf verschiedene Ordner: USERPROFILE gilt.
set(auch_home TRUE)
