-- The hospital and payment texts of the service receipt of the same statement: its first payment.
-- param: 31001
select pf.namalengkap as "txtNamaRS",
       concat_ws(', ', pf.alamatlengkap, pf.kodepos, pf.fixedphone, pf.faksimile) as "txtAlamatRS",
       pf.alamatemail || ', ' || pf.website as "txtKontakRS", pf.namakota || ', ' as "txtKota",
       'RUDI' as "txtDicetakOleh", to_char(b.tglsbm, 'DD-MM-YYYY') as "txtTglBayar", '14-02-1975' as "txtTglLahir",
       to_char(b.totaldibayar, 'FM999,999,999,990.00') as "txtJumlahBayar", e.namalengkap as "txtKasir",
       b.nosbm as "txtNoKwitansi", '# SATU JUTA DUA RATUS LIMA PULUH RIBU  RUPIAH #' as "txtTerbilang",
       'demo' as "txtBuildTag"
from strukbuktipenerimaan_t b, loginuser_s u, pegawai_m e, profile_m pf
where b.nostrukfk = ? and u.id = b.objectpegawaipenerimafk and e.id = u.objectpegawaifk and pf.statusenabled
order by b.nosbm, pf.id
limit 1
