set(skript "${QUELLE}/wirt/beispiele/sitzung.jsonl")
